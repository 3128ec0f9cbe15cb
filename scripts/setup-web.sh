#!/usr/bin/env bash
# Installs what the web build needs, and only what is missing: Debian's Emscripten and Chromium,
# Brotli (the compressed copies of the page's files) and fontTools (the font cut down to the
# characters the game draws), the Debian source packages of the libraries that are not
# header-only (unpacked into build/web-sources/, compiled by the web preset itself), and the
# browser driver from npm. apt-get source needs a deb-src entry: where the machine has none, one
# for Debian's own archive is added (/etc/apt/sources.list.d/chimera-web-sources.sources).
# Another install holding the package manager's lock is waited for, up to ten minutes.
# The desktop commands never call this; scripts/web.sh does.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(emscripten chromium dpkg-dev brotli fonttools)
sources=(bullet)
source_dir=build/web-sources
source_list=/etc/apt/sources.list.d/chimera-web-sources.sources

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    bash -c "$1"
  elif command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
    sudo bash -c "$1"
  else
    echo "setup-web: run this as root: $1" >&2
    exit 1
  fi
}

# Runs apt-get as root, waiting while another install holds the package manager's lock: dpkg's
# lock through apt's own timeout, the package lists' lock (which that timeout does not cover) by
# trying again every few seconds.
lock_wait=600
apt_get() {
  local log started=$SECONDS said=0
  log=$(mktemp)
  until as_root "DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=$lock_wait $*" 2>"$log"; do
    if ! grep -q "Could not get lock\|Unable to lock\|Unable to acquire the dpkg frontend lock" "$log" ||
      [ $((SECONDS - started)) -ge $lock_wait ]; then
      cat "$log" >&2
      rm -f "$log"
      exit 1
    fi
    [ $said -eq 1 ] || echo "setup-web: another install holds the package manager's lock; waiting for it"
    said=1
    sleep 5
  done
  cat "$log" >&2
  rm -f "$log"
}

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

# apt-get source needs a deb-src entry; mirror the machine's own Debian entries.
need_sources=0
for name in "${sources[@]}"; do
  compgen -G "$source_dir/$name-*/" >/dev/null || need_sources=1
done
updated=0
if [ $need_sources -eq 1 ] && ! grep -rqs '^Types: deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "setup-web: adding a Debian source entry ($source_list)"
  as_root "cat > $source_list <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF"
  apt_get update
  updated=1
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup-web: installing ${missing[*]}"
  [ $updated -eq 1 ] || apt_get update
  apt_get install -y --no-install-recommends "${missing[*]}"
fi

mkdir -p "$source_dir"
for name in "${sources[@]}"; do
  if ! compgen -G "$source_dir/$name-*/" >/dev/null; then
    echo "setup-web: fetching the Debian source of $name"
    (cd "$source_dir" && apt-get source --download-only "$name" >/dev/null &&
      dpkg-source --no-check -x "$(ls -t "$name"_*.dsc | head -n 1)" >/dev/null)
  fi
done

if [ ! -d tests/web/node_modules/playwright-core ]; then
  echo "setup-web: installing the browser driver from npm"
  (cd tests/web && npm install --no-audit --no-fund --silent)
fi
