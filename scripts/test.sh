#!/usr/bin/env bash
# The quick test command: sets up, builds and runs every test, once as built
# for use and once with the address and undefined-behaviour sanitizers
# (which catch any read or write outside a buffer that the tests provoke
# with damaged input), then replays every fuzz target's corpus, seeds and
# regression inputs once. No timed fuzzing: that is scripts/fuzz.sh. A
# heading names each stage; the last line counts what passed.
set -euo pipefail
cd "$(dirname "$0")/.."
stages=4
heading() { printf '\n== test.sh %s/%s: %s ==\n' "$1" "$stages" "$2" >&2; }

# The count of "100% tests passed, 0 tests failed out of N".
passed_count() { sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$1" | tail -1; }

heading 1 "set up and build, with the tests"
scripts/build.sh --tests

heading 2 "the tests"
ctest --test-dir build --output-on-failure -j"$(nproc)" 2>&1 | tee build/ctest.log
release=$(passed_count build/ctest.log)
# Our compressor against the LZO library's on every entry of a full-size game.
scripts/compressor_identity.sh

heading 3 "the tests under the address and undefined-behaviour sanitizers"
# -O1 keeps the sanitized tests quick; the sanitizers see as much as at -O0.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" >/dev/null
cmake --build build-sanitize -j"$(nproc)"
ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)" 2>&1 | tee build-sanitize/ctest.log
sanitized=$(passed_count build-sanitize/ctest.log)

heading 4 "every fuzz target's inputs replayed"
scripts/fuzz.sh --replay 2>&1 | tee build/fuzz.log
targets=$(sed -n 's/.*no findings in \([0-9]*\) targets.*/\1/p' build/fuzz.log | tail -1)

echo "test.sh: all passed: ${release:-?} tests, ${sanitized:-?} tests under the sanitizers," \
  "${targets:-?} fuzz targets replayed without findings" >&2
