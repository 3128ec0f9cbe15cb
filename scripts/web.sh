#!/usr/bin/env bash
# Builds the web build into build/web/ (index.html, chimera.js, chimera.wasm, chimera.data):
#
#   scripts/web.sh                         installs what is missing, builds, prints the sizes
#   scripts/web.sh serve [ADDRESS] [PORT]  the same, then serves build/web/ (default 127.0.0.1 8080)
#
# Serving on 0.0.0.0 lets a phone on the same network open http://<this computer>:PORT/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/setup-web.sh
# Emscripten's JavaScript tools need Debian's node modules.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
cmake --preset web >/dev/null
cmake --build --preset web

total=0
compressed=0
for file in index.html chimera.js chimera.wasm chimera.data; do
  size=$(stat -c %s "build/web/$file")
  packed=$(gzip -9 -c "build/web/$file" | wc -c)
  total=$((total + size))
  compressed=$((compressed + packed))
  printf 'web: %-12s %9d bytes, %9d gzipped\n' "$file" "$size" "$packed"
done
printf 'web: %-12s %9d bytes, %9d gzipped\n' "download" "$total" "$compressed"

if [ "${1:-}" = "serve" ]; then
  address="${2:-127.0.0.1}"
  port="${3:-8080}"
  echo "web: serving build/web/ on http://$address:$port/ (Ctrl-C stops)"
  exec python3 -m http.server --bind "$address" --directory build/web "$port"
fi
