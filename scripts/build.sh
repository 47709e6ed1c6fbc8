#!/usr/bin/env bash
# Sets up and builds build/trh2avd and build/avdtool; with "--tests" the
# tests and the benchmarks' packages too.
set -euo pipefail
cd "$(dirname "$0")/.."
tests=OFF
if [ "${1:-}" = "--tests" ]; then tests=ON; fi
if [ "$tests" = ON ]; then scripts/setup.sh --tests; else scripts/setup.sh; fi
cmake -S . -B build -DTRH2AVD_TESTS="$tests" >/dev/null
cmake --build build -j"$(nproc)"
