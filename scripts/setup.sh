#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing:
# those of the converter; with "--tests" those of the tests and benchmarks
# too; with "--windows" the cross compiler and wine for the Windows build
# and its tests (scripts/build-windows.sh, scripts/test-windows.sh).
#
#     scripts/setup.sh [--tests] [--windows]
set -euo pipefail
packages=(cmake g++ make pkg-config libcli11-dev libstb-dev help2man)
for argument in "$@"; do
  case "$argument" in
    # liblzo2-dev: the LZO library, the referee of our own LZO1X code.
    --tests) packages+=(liblzo2-dev libgtest-dev libbenchmark-dev clang libclang-rt-14-dev) ;;
    # GoogleTest is built from libgtest-dev's sources with the cross
    # compiler, the LZO library (the tests' referee) from Debian's source
    # package (dpkg-dev unpacks it); CLI11 and stb are header-only and serve
    # both builds. Xvfb, xdotool, ImageMagick and the CJK fonts: the folder
    # dialog's test and screenshot.
    --windows) packages+=(g++-mingw-w64-x86-64-posix mingw-w64-tools libgtest-dev dpkg-dev wine wine64
                          xvfb xdotool imagemagick fonts-noto-cjk) ;;
    *) echo "usage: scripts/setup.sh [--tests] [--windows]" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
else
  sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
