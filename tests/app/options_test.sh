#!/bin/sh
# Every bad option set prints the usage and exits 2; --help and --version exit 0.
# Usage: options_test.sh HIDEOUT_EXE
exe="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
refused() {
  "$exe" --quiet "$@" >"$work/out" 2>"$work/err"
  code=$?
  if [ "$code" -ne 2 ] || ! grep -q '^Usage: hideout' "$work/err"; then
    echo "FAIL: $* exited $code (want 2 with the usage): $(head -n 1 "$work/err")"
    failed=1
  fi
}
refused --no-such-option
refused --map
refused --map 0
refused --map -3
refused --map abc
refused --map 2x
refused --headless --map 8 --prefs "$work/p.db"
refused --headless --map 99 --prefs "$work/p.db"
refused --frames -1
refused --matches 0
refused --jobs 2 --map 1
refused --headless --jobs 0
refused --headless --jobs 257
refused --headless --jobs 2 --frames 5
refused --seed -1
refused --seed 18446744073709551616
refused --team
refused --team ghost
refused --team ""
refused --prefs ""
refused --prefs
refused --screenshot ""
refused --headless --screenshot "$work/x.png"
refused --screenshot "$work/x.png" --frames 5 --headless
refused --size 16384x16384
refused --size 7681x720
refused --size 1280x4321
refused --size 319x240
refused --size 1280
refused --size x720
refused --size 1280x720x3
[ -e "$work/x.png" ] && { echo "FAIL: a refused run wrote its screenshot"; failed=1; }
"$exe" --help >"$work/out" 2>&1 || { echo "FAIL: --help exited non-zero"; failed=1; }
grep -q '^Usage: hideout' "$work/out" || { echo "FAIL: --help printed no usage"; failed=1; }
"$exe" --version >"$work/out" 2>&1 || { echo "FAIL: --version exited non-zero"; failed=1; }
grep -Eq '^hideout [0-9]+\.[0-9]+\.[0-9]+$' "$work/out" || { echo "FAIL: --version printed: $(cat "$work/out")"; failed=1; }
# The largest window still accepted parses (no window is opened: --headless with no frames).
"$exe" --quiet --headless --frames 0 --size 7680x4320 --prefs "$work/ok.db" >/dev/null 2>&1 ||
  { echo "FAIL: --size 7680x4320 was refused"; failed=1; }
[ "$failed" -eq 0 ] && echo "all option sets behaved"
exit "$failed"
