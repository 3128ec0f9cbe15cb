#!/usr/bin/env bash
# The long soak: plays ATTEMPTS attempts (default 1000), won and lost in turn, with the null
# renderer, and OFFSCREEN_ATTEMPTS (default ATTEMPTS; each takes some five times as long) with the
# offscreen renderer, each in the address and undefined-behaviour sanitizer build (the soak
# preset: optimised a little, for speed) and in the release build, all four side by side. Each run
# must end without a crash or a sanitizer report, every body finite and inside its level, the same
# objects kept across every reload, and the heap in use no more than 2 MB above the highest it
# reached by attempt 50; so must the release build's private resident memory (the sanitizer's
# allocator moves the sanitizer build's on its own: scripts/soak-judge.sh says how). The logs are
# in build/soak/.
#
#   scripts/soak.sh [ATTEMPTS [OFFSCREEN_ATTEMPTS]]
set -euo pipefail
cd "$(dirname "$0")/.."
attempts="${1:-1000}"
offscreen_attempts="${2:-$attempts}"
scripts/setup.sh
for preset in soak release; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" --target chimera
done
mkdir -p build/soak
runs=() figures=()
for build in asan-soak release; do
  for renderer in null offscreen; do
    count="$attempts"
    [[ "$renderer" == offscreen ]] && count="$offscreen_attempts"
    figures+=("build/soak/$build-$renderer.txt")
    scripts/soak-run.sh "build/$build/chimera" "$count" "$renderer" "build/soak/$build-$renderer.log" \
      >"${figures[-1]}" &
    runs+=("$!")
  done
done
status=0
for run in "${runs[@]}"; do wait "$run" || status=1; done
cat "${figures[@]}"
exit "$status"
