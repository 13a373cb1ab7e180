#!/usr/bin/env bash
# Fuzzes one target (fuzz/targets.txt) for SECONDS with libFuzzer under ASan + UBSan, starting
# from its corpus; `all` runs every target in turn. Builds into build-fuzz/ with clang.
#   tools/fuzz.sh NAME|all SECONDS
# New inputs go to build-fuzz/corpus/NAME; a fault's input is written to build-fuzz/faults/ and
# the run fails: fix it and copy the input into fuzz/corpus/NAME/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ $# -eq 2 ] || { echo "usage: tools/fuzz.sh NAME|all SECONDS" >&2; exit 2; }
name="$1"
seconds="$2"
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "tools/fuzz.sh: clang with libFuzzer is not installed (clang, libclang-rt-dev); fuzzing skipped" >&2
  exit 0
fi
build="$root/build-fuzz"
targets="$(grep '^[a-z]' "$root/fuzz/targets.txt")"
if [ "$name" != all ] && ! grep -q "^$name " <<<"$targets"; then
  echo "tools/fuzz.sh: no target $name (see fuzz/targets.txt)" >&2
  exit 2
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHIDEOUT_FUZZ=ON >/dev/null
stems="$(awk '{sub(/\.cpp$/, "", $2); print "fuzz_" $2}' <<<"$targets" | sort -u)"
for stem in $stems; do cmake --build "$build" -j "$(nproc)" --target "$stem"; done

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ALSOFT_DRIVERS=null
failed=0
while read -r target source seeds; do
  [ "$name" = all ] || [ "$name" = "$target" ] || continue
  work="$build/corpus/$target"
  mkdir -p "$work" "$build/faults"
  dirs=("$work" "$root/fuzz/corpus/$target")
  for s in $seeds; do dirs+=("$root/resources/$s"); done
  echo "== fuzz $target for ${seconds}s"
  # The picture decoder (a system library) reserves a PNG data chunk's declared length, up to 4 GB,
  # before reading it; untouched, that memory costs nothing, so only the resident limit holds there.
  limit=()
  [ "$target" = picture ] && limit=(-malloc_limit_mb=4400)
  if ! "$build/fuzz/fuzz_${source%.cpp}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${limit[@]}" -max_len=262144 \
       -print_final_stats=1 -artifact_prefix="$build/faults/$target-" "${dirs[@]}" >"$build/$target.log" 2>&1; then
    echo "FAULT in $target (input in $build/faults/, log $build/$target.log):" >&2
    grep -m 20 -A 12 "ERROR\|runtime error\|Timeout\|out-of-memory" "$build/$target.log" >&2 || tail -n 30 "$build/$target.log" >&2
    failed=1
  else
    grep -m 1 "stat::number_of_executed_units" "$build/$target.log" || true
  fi
done <<<"$targets"
exit "$failed"
