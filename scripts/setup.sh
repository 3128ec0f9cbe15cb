#!/usr/bin/env bash
# Installs the Debian packages the game needs, and only those that are missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format
  libsdl2-dev libepoxy-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libglm-dev libbullet-dev nlohmann-json3-dev libstb-dev libfreetype-dev fonts-dejavu-core
  libsqlite3-dev libimgui-dev googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

command="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  bash -c "$command"
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo bash -c "$command"
elif command -v sudo >/dev/null 2>&1 && [ -t 0 ]; then
  sudo bash -c "$command"
else
  echo "setup: these packages are missing; install them as root with:" >&2
  echo "  sudo bash -c '$command'" >&2
  exit 1
fi
