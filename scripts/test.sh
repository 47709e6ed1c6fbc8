#!/usr/bin/env bash
# Sets up, builds and runs every test: once as built for use, once with the
# address and undefined-behaviour sanitizers, which catch any read or write
# outside a buffer that the tests provoke with damaged input.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh --tests
ctest --test-dir build --output-on-failure -j"$(nproc)"
# Our compressor against the LZO library's on every entry of a full-size game.
scripts/compressor_identity.sh
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" >/dev/null
cmake --build build-sanitize -j"$(nproc)"
ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)"
# Every fuzz target for half a minute, from the sample game's seeds and the
# corpus earlier runs grew (clang's libFuzzer; see scripts/fuzz.sh).
scripts/fuzz.sh 30
