#!/usr/bin/env bash
# Configures (once) and builds into build/. Arguments name targets; none builds all.
# With CI set, warnings are errors.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHIDEOUT_WERROR=$werror >/dev/null
jobs="$(nproc)"
if [ $# -eq 0 ]; then
  cmake --build "$root/build" -j "$jobs"
else
  for t in "$@"; do cmake --build "$root/build" -j "$jobs" --target "$t"; done
fi
