#!/usr/bin/env bash
# Installs what the build and the tests need (only what is missing), then
# configures and builds. Idempotent.
#   scripts/setup.sh [--sanitize]   build into build/ (or build-asan/)
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=OFF
build_dir=build
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=ON; build_dir=build-asan ;;
    *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
  esac
done

packages=(
  g++ cmake ninja-build pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-multimedia-dev qt6-image-formats-plugins
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav
  fonts-liberation xvfb xauth xdotool x11-apps imagemagick libx11-dev clang
  libmagick++-6.q16-dev libmagickcore-6.q16-6-extra ghostscript netpbm openbox libxcb1-dev
  emf2svg qt6-svg-dev openimageio-tools libgstreamer1.0-dev zlib1g-dev
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "== installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "== all packages present"
fi

echo "== configuring $build_dir (sanitizers: $sanitize)"
cmake -S . -B "$build_dir" -G Ninja -DPELMORA_SANITIZE="$sanitize" >/dev/null
echo "== building $build_dir"
cmake --build "$build_dir" -j "$(nproc)"
echo "== built: $build_dir/player/Pelmora and $build_dir/designer/Tarnwick"
