#!/usr/bin/env bash
# Installs, when missing, every Debian 12 package the game, its tools and its tests need.
# This is the project's one dependency list.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake pkg-config clang-format clang-tidy
  # the game
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libphysfs-dev libfreetype-dev
  # the player's settings and records
  libtomlplusplus-dev
  # tests and benchmarks
  googletest libgtest-dev libbenchmark-dev xvfb xauth xdotool zip unzip
  # the asset pipeline (Debian's own python3 and modules)
  python3 python3-pil python3-fonttools python3-numpy vorbis-tools
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
