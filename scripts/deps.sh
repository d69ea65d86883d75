#!/usr/bin/env bash
# Installs the Debian packages the game, its tools, its tests and its fuzz targets need,
# when missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-image-dev libopenal-dev
  libvorbis-dev libogg-dev libtheora-dev libtinyxml-dev
  libgtest-dev libbenchmark-dev
  libfreetype-dev fonts-dejavu-core librsvg2-bin
  clang-14 libclang-rt-14-dev llvm-14
  xvfb openbox libx11-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
