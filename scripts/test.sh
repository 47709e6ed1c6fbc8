#!/usr/bin/env bash
# The quick test command: sets up, builds and runs every test, once as built
# for use and once with the address and undefined-behaviour sanitizers
# (which catch any read or write outside a buffer that the tests provoke
# with damaged input), then replays every fuzz target's corpus, seeds and
# regression inputs once. No timed fuzzing: that is scripts/fuzz.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh --tests
ctest --test-dir build --output-on-failure -j"$(nproc)"
# Our compressor against the LZO library's on every entry of a full-size game.
scripts/compressor_identity.sh
# -O1 keeps the sanitized tests quick; the sanitizers see as much as at -O0.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" >/dev/null
cmake --build build-sanitize -j"$(nproc)"
ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)"
scripts/fuzz.sh --replay
