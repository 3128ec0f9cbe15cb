#!/usr/bin/env bash
# Builds the dev build and runs the long tests that every run leaves out: the settings kill test
# with a thousand kills, and whatever else carries the "long" label.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset dev
cmake --build --preset dev
ctest --preset long "$@"
