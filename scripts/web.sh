#!/usr/bin/env bash
# Builds the web build into build/web/ (index.html, chimera.js, chimera.wasm, chimera.data, the
# service worker, manifest, icons and audio worklet, and a gzip and a Brotli copy of each file a
# server sends compressed):
#
#   scripts/web.sh                         installs what is missing, builds, prints the sizes
#   scripts/web.sh serve [ADDRESS] [PORT]  the same, then serves build/web/ compressed
#                                          (default 127.0.0.1 8080)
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

# What a first visit downloads: raw, and as a browser gets it compressed.
raw=0 gzipped=0 brotli=0
for file in index.html chimera.js chimera.wasm chimera.data chimera-audio.js; do
  size=$(stat -c %s "build/web/$file")
  gz=$(stat -c %s "build/web/$file.gz")
  br=$(stat -c %s "build/web/$file.br")
  raw=$((raw + size)) gzipped=$((gzipped + gz)) brotli=$((brotli + br))
  printf 'web: %-16s %9d bytes, %9d gzip, %9d Brotli\n' "$file" "$size" "$gz" "$br"
done
printf 'web: %-16s %9d bytes, %9d gzip, %9d Brotli\n' "download" "$raw" "$gzipped" "$brotli"

if [ "${1:-}" = "serve" ]; then
  exec python3 scripts/web-serve.py build/web --bind "${2:-127.0.0.1}" --port "${3:-8080}"
fi
