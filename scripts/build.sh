#!/usr/bin/env bash
# Sets up and builds build/trh2avd (and the tests).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)"
