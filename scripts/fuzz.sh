#!/usr/bin/env bash
# Sets up, builds the libFuzzer targets (clang, with the address and
# undefined-behaviour sanitizers) into build-fuzz, and runs each of them for
# SECONDS (default 30), one after the other, from seeds made of the sample
# game, the corpus earlier runs grew, and fuzz/regressions. Exits non-zero
# when any target finds a fault; the input is kept in
# build-fuzz/findings/TARGET/ and the target's output in build-fuzz/logs/.
#
#     scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
case "$seconds" in
  '' | *[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS]" >&2; exit 2 ;;
esac
targets=(moe_decoder_fuzzer shadow_decoder_fuzzer scenario_translator_fuzzer cg_conversion_fuzzer
         character_conversion_fuzzer archive_reader_fuzzer lzo1x_999_differential_fuzzer)

scripts/setup.sh --tests
cmake -S . -B build-fuzz -DTRH2AVD_FUZZ=ON -DTRH2AVD_TESTS=OFF -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzzers trh2avd
python3 fuzz/make_seeds.py --out build-fuzz/seeds --converter build-fuzz/trh2avd

# Memory: a picture below the targets' pixel cap takes a few MB, an archive
# entry at most 255 bytes per byte of the input; anything near these limits
# is an allocation the input cannot justify.
failed=()
for target in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$target
  findings=build-fuzz/findings/$target
  log=build-fuzz/logs/$target.log
  mkdir -p "$corpus" "$findings" build-fuzz/logs
  inputs=("$corpus" "build-fuzz/seeds/$target")
  [ -d "fuzz/regressions/$target" ] && inputs+=("fuzz/regressions/$target")
  echo "fuzz.sh: $target for ${seconds}s" >&2
  if build-fuzz/fuzz/"$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=1024 -malloc_limit_mb=64 \
       -print_final_stats=1 -artifact_prefix="$findings/" "${inputs[@]}" >"$log" 2>&1; then
    grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 | sed "s/^/fuzz.sh: $target: /" >&2 || true
  else
    echo "fuzz.sh: $target FAILED; see $log and $findings/" >&2
    tail -40 "$log" >&2
    failed+=("$target")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: findings in: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz.sh: no findings in ${#targets[@]} targets" >&2
