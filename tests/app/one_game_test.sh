#!/bin/sh
# One game per save file: while a game runs on a file, a second one on it is refused with one
# line and exit 1; another file, or the same file once the first game has ended, is fine.
# Usage: one_game_test.sh HIDEOUT_EXE
exe="$1"
work="$(mktemp -d)"
first=""
trap '[ -n "$first" ] && kill "$first" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
"$exe" --headless --quiet --frames 100000000 --prefs "$work/p.db" >/dev/null 2>&1 &
first=$!
# Wait until the first game holds its save (the lock file appears as it starts).
i=0
while [ ! -e "$work/p.db.lock" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
sleep 0.5
"$exe" --headless --frames 10 --prefs "$work/p.db" >"$work/out" 2>"$work/err"
code=$?
[ "$code" -eq 1 ] || { echo "FAIL: a second game on the same save exited $code"; exit 1; }
[ "$(grep -c 'is in use by another running game' "$work/err")" -eq 1 ] || { echo "FAIL: no refusal line:"; cat "$work/err"; exit 1; }
[ "$(wc -l <"$work/err")" -eq 1 ] || { echo "FAIL: more than one line:"; cat "$work/err"; exit 1; }
"$exe" --headless --quiet --frames 10 --prefs "$work/other.db" || { echo "FAIL: a game on another save was refused"; exit 1; }
kill "$first"; wait "$first" 2>/dev/null; first=""
"$exe" --headless --quiet --frames 10 --prefs "$work/p.db" || { echo "FAIL: the save stayed locked after its game ended"; exit 1; }
echo "one game per save file"
