#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing:
# those of the converter, and with "--tests" those of the tests and
# benchmarks too.
set -euo pipefail
packages=(cmake g++ make pkg-config libcli11-dev libstb-dev help2man)
if [ "${1:-}" = "--tests" ]; then
  # liblzo2-dev: the LZO library, the referee of our own LZO1X code.
  packages+=(liblzo2-dev libgtest-dev libbenchmark-dev clang libclang-rt-14-dev)
fi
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
