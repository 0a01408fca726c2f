#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need (and ImageMagick,
# for the contact sheets of docs/screenshots/tutorials.sh).
# Safe to run again: packages already present are skipped, and apt-get update runs at most once.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev libgif-dev libimagequant-dev
  librsvg2-bin fontconfig fonts-dejavu-core
  imagemagick
  libgtest-dev libgmock-dev libbenchmark-dev clang-format python3
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
  else
    echo "setup: missing packages: ${missing[*]}" >&2
    echo "setup: not root and no sudo; install them with apt-get as root, then run this again" >&2
    exit 1
  fi
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! $sudo apt-get update -q || ! $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"; then
  echo "setup: could not install: ${missing[*]} (is the Debian package archive reachable?)" >&2
  exit 1
fi
