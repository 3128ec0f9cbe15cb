#!/usr/bin/env bash
# The browser test of the web build, run by CTest:  tests/web/run.sh DESKTOP_CHIMERA OUTPUT_DIR
# Where the web toolchain is not installed (scripts/setup-web.sh installs it) it says so and is
# skipped; otherwise it builds the web preset, checks the page around the game (shell.mjs) and
# plays it (play.mjs) in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/../.."
for tool in emcc chromium node npm; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "web: skipped: the web toolchain is not installed ($tool is missing; scripts/setup-web.sh installs it)"
    exit 77
  fi
done
# Fetches the library sources and the browser driver when a fresh checkout lacks them.
scripts/setup-web.sh
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
cmake --preset web >/dev/null
cmake --build --preset web >/dev/null
status=0
node tests/web/shell.mjs build/web "$2" || status=1
node tests/web/play.mjs build/web "$1" "$2" || status=1
exit $status
