#!/usr/bin/env bash
# The long soak: builds the address and undefined-behaviour sanitizer build and plays ATTEMPTS
# attempts (default 1000), won and lost in turn, once with the null renderer and once with the
# offscreen renderer, side by side. Each run must end without a crash or a sanitizer report,
# every body finite and inside its level, the same objects kept across every reload, and its
# resident memory no more than 2 MB above the highest it reached by attempt 50. The logs are in
# build/soak/.
#
#   scripts/soak.sh [ATTEMPTS]
set -euo pipefail
cd "$(dirname "$0")/.."
attempts="${1:-1000}"
scripts/setup.sh
cmake --preset asan
cmake --build --preset asan
mkdir -p build/soak
status=0
scripts/soak-run.sh build/asan/chimera "$attempts" null build/soak/null.log >build/soak/null.txt &
null=$!
scripts/soak-run.sh build/asan/chimera "$attempts" offscreen build/soak/offscreen.log >build/soak/offscreen.txt &
offscreen=$!
wait "$null" || status=1
wait "$offscreen" || status=1
cat build/soak/null.txt build/soak/offscreen.txt
exit "$status"
