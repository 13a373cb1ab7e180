#!/bin/sh
# Installs the build into a temporary prefix and plays one headless match from there: the
# installed game must find its content beside itself, not in the source tree.
# Usage: install_test.sh BUILD_DIR
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >"$prefix/install.log" 2>&1 || { cat "$prefix/install.log"; exit 1; }
for f in bin/hideout bin/hideout-content share/applications/games.hideout.hideandseek.desktop \
         share/icons/hicolor/256x256/apps/games.hideout.hideandseek.png share/hideout/resources/Scenes/scenes.json \
         share/hideout/fonts/DejaVuSans.ttf; do
  [ -e "$prefix/$f" ] || { echo "FAIL: $f was not installed"; exit 1; }
done
grep -q '^Exec=hideout$' "$prefix/share/applications/games.hideout.hideandseek.desktop" || { echo "FAIL: desktop entry"; exit 1; }
cd "$prefix" || exit 1
env -u HIDEOUT_RESOURCES "$prefix/bin/hideout" --headless --map 2 --seed 1 --prefs "$prefix/progress.db" \
  >"$prefix/out" 2>"$prefix/err"
code=$?
grep -q "content from $prefix/share/hideout/resources" "$prefix/err" ||
  { echo "FAIL: the installed game read other content:"; grep 'content from' "$prefix/err"; exit 1; }
[ "$code" -eq 0 ] || { echo "FAIL: the installed game exited $code"; tail -n 5 "$prefix/err"; exit 1; }
grep -Eq '"result":"(win|loss)"' "$prefix/out" || { echo "FAIL: no match result:"; cat "$prefix/out"; exit 1; }
"$prefix/bin/hideout" --version | grep -q '^hideout ' || { echo "FAIL: --version"; exit 1; }
echo "installed and played: $(head -n 1 "$prefix/out")"
