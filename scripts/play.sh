#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it: in a window where there is a display,
# otherwise headless, where the game plays itself and writes screenshots to build/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
game=build/release/chimera
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
fi
mkdir -p build/screenshots
echo "play: no display here, so the game plays itself headless; pictures go to build/screenshots/"
exec "$game" --headless --autoplay --until outcome --frames 6000 --screenshots build/screenshots --every 120 "$@"
