#!/bin/sh
# Installs the Debian packages Kelvara needs, only those that are missing, then configures
# and builds. Usage: scripts/setup.sh [build-dir] [extra cmake args...]
set -e
PKGS="build-essential cmake ninja-build pkg-config libsdl2-dev libcairo2-dev libpango1.0-dev \
libcurl4-openssl-dev nlohmann-json3-dev libcpp-httplib-dev libgtest-dev libgmock-dev \
libbenchmark-dev liblitehtml-dev libgdk-pixbuf-2.0-dev libgumbo-dev libjpeg62-turbo-dev libdeflate-dev libpixman-1-dev fonts-vlgothic xvfb xauth libegl-mesa0 libgl1-mesa-dri \
python3 clang clang-format \
desktop-file-utils appstream dpkg-dev file man-db groff-base"
MISSING=""
for p in $PKGS; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || MISSING="$MISSING $p"
done
if [ -n "$MISSING" ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    echo "Installing:$MISSING"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $MISSING
fi
BUILD="${1:-build}"
[ $# -gt 0 ] && shift
cmake -S "$(dirname "$0")/.." -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$BUILD" -j"$(nproc)"
