#!/usr/bin/env bash
# The long soak: builds the address and undefined-behaviour sanitizer build and plays ATTEMPTS
# attempts (default 1000), won and lost in turn, with the null renderer, and OFFSCREEN_ATTEMPTS
# (default ATTEMPTS; each takes some five times as long) with the offscreen renderer, side by
# side. Each run must end without a crash or a sanitizer report, every body finite and inside its
# level, the same objects kept across every reload, and its private resident memory and heap in
# use no more than 2 MB above the highest they reached by attempt 50 (scripts/soak-run.sh says
# how, and with which sanitizer options). The logs are in build/soak/.
#
#   scripts/soak.sh [ATTEMPTS [OFFSCREEN_ATTEMPTS]]
set -euo pipefail
cd "$(dirname "$0")/.."
attempts="${1:-1000}"
offscreen_attempts="${2:-$attempts}"
scripts/setup.sh
cmake --preset asan
cmake --build --preset asan
mkdir -p build/soak
status=0
scripts/soak-run.sh build/asan/chimera "$attempts" null build/soak/null.log >build/soak/null.txt &
null=$!
scripts/soak-run.sh build/asan/chimera "$offscreen_attempts" offscreen build/soak/offscreen.log >build/soak/offscreen.txt &
offscreen=$!
wait "$null" || status=1
wait "$offscreen" || status=1
cat build/soak/null.txt build/soak/offscreen.txt
exit "$status"
