#!/usr/bin/env bash
# Builds the dev build and runs the long tests that every run leaves out: the settings kill test
# with a thousand kills, the game killed 240 times through the executable, and whatever else
# carries the "long" label. The soak has its own script, scripts/soak.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset dev
cmake --build --preset dev
ctest --preset long "$@"
