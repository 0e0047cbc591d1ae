#!/bin/sh
# Installs the Debian packages the game needs (only the missing ones), then configures and builds.
# Usage: scripts/setup.sh [build-dir] [extra cmake args...]
set -eu
cd "$(dirname "$0")/.."

PACKAGES="cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
libimgui-dev libstb-dev nlohmann-json3-dev libsqlite3-dev libfreetype-dev libgtest-dev libbenchmark-dev
libnotify-dev fonts-dejavu-core fonts-noto-color-emoji fonts-wqy-microhei fonts-tlwg-loma-ttf libfribidi-dev xvfb xauth xdotool"

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    echo "quillorn setup: installing$missing"
    if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi

BUILD_DIR="${1:-build}"
[ $# -gt 0 ] && shift
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$BUILD_DIR"
