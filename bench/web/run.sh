#!/usr/bin/env bash
# The web build's figures (bench/web/page.mjs): the download, the first frame on this machine's
# server and on a 1.6 Mbit/s link, and the frames a second of each act at pixel ratios 1 and 2.
#
#   bench/web/run.sh [RUNS]     each figure the least (the rates the best) of RUNS runs, default 3
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/setup-web.sh
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
cmake --preset web >/dev/null
cmake --build --preset web >/dev/null
exec node bench/web/page.mjs build/web "${1:-3}"
