#!/usr/bin/env bash
# Builds the game and its tests under AddressSanitizer + UndefinedBehaviorSanitizer (into
# build-sanitize/), runs every test, then seeded headless matches on every map for both teams.
# Any sanitizer report halts the run that raised it and fails this script.
#   tools/sanitize.sh [MATCHES_PER_MAP_AND_TEAM (default 3)] [FIRST_SEED (default 1)] [JOBS (default 4)]
# JOBS match processes run at once (nice'd); 72 matches per map and team make a soak of 1,008.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
matches="${1:-3}"
first="${2:-1}"
jobs="${3:-4}"
build="$root/build-sanitize"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHIDEOUT_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

# Modules stay mapped until exit (tools/sanitize_keep_modules.c): blocks a system library keeps
# through its own globals are then seen as reachable rather than leaked once it is unloaded, and a
# real leak names its library. The preload comes before the ASan runtime, hence the link-order flag.
keep="$build/sanitize_keep_modules.so"
cc -shared -fPIC -O1 -o "$keep" "$root/tools/sanitize_keep_modules.c"
export LD_PRELOAD="$keep${LD_PRELOAD:+:$LD_PRELOAD}"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:verify_asan_link_order=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tools/sanitize.supp:print_suppressions=0"
export ALSOFT_DRIVERS=null

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failed=0
(cd "$build" && TMPDIR="$tmp" ctest --output-on-failure -j 8 --timeout 1200) || failed=1

# Seeded matches, one process per map and team, a few at a time.
# A map past the last is refused (exit 2) with the range in its message.
maps="$({ "$build/app/hideout" --headless --quiet --map 999 2>&1 || true; } | sed -n 's/.*out of range (1 to \([0-9]*\)).*/\1/p')"
[ -n "$maps" ] || { echo "could not read the number of maps" >&2; exit 1; }
pids=()
for map in $(seq 1 "$maps"); do
  for team in hider seeker; do
    log="$tmp/match-$map-$team"
    ( nice "$build/app/hideout" --headless --quiet --map "$map" --team "$team" --matches "$matches" --seed "$first" \
        --prefs "$tmp/prefs-$map-$team.db" >"$log.out" 2>"$log.err" || { echo "map $map $team: exit $?" >>"$log.err"; exit 1; } ) &
    pids+=($!)
    if [ "${#pids[@]}" -ge "$jobs" ]; then wait "${pids[0]}" || true; pids=("${pids[@]:1}"); fi
  done
done
wait || true
for f in "$tmp"/match-*.err; do
  if grep -q "ERROR: \(Address\|Leak\)Sanitizer\|runtime error:\|: exit " "$f"; then
    echo "== ${f##*/}" >&2
    grep -A 30 "Sanitizer\|runtime error:\|: exit " "$f" | head -n 60 >&2
    failed=1
  fi
done
played="$(cat "$tmp"/match-*.out | grep -c '"result"' || true)"
echo "sanitized matches played: $played (maps 1-$maps, both teams, $matches each from seed $first)"
exit "$failed"
