#!/usr/bin/env bash
# Sets up and builds the libFuzzer targets (clang, with the address and
# undefined-behaviour sanitizers) into build-fuzz, then either fuzzes each
# target for SECONDS (default 30), one target per core at a time, or, with
# --replay, runs every target once over its inputs without fuzzing. The
# inputs are seeds made of the sample game, the corpus earlier runs grew,
# and fuzz/regressions. Exits non-zero when any target finds a fault; the
# input is kept in build-fuzz/findings/TARGET/ and the target's output in
# build-fuzz/logs/.
#
#     scripts/fuzz.sh [SECONDS]
#     scripts/fuzz.sh --replay
set -euo pipefail
cd "$(dirname "$0")/.."
mode=fuzz
seconds=30
case "${1:-}" in
  --replay) mode=replay ;;
  '') ;;
  *[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS | --replay]" >&2; exit 2 ;;
  *) seconds=$1 ;;
esac
# The targets are the fuzz/*_fuzzer.cpp files, as fuzz/CMakeLists.txt builds them.
targets=()
for source in fuzz/*_fuzzer.cpp; do targets+=("$(basename "$source" .cpp)"); done

scripts/setup.sh --tests
cmake -S . -B build-fuzz -DTRH2AVD_FUZZ=ON -DTRH2AVD_TESTS=OFF -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzzers trh2avd
python3 fuzz/make_seeds.py --out build-fuzz/seeds --converter build-fuzz/trh2avd

# Memory: a picture below the targets' pixel cap takes a few MB, an archive
# entry at most 255 bytes per byte of the input; anything near these limits
# is an allocation the input cannot justify.
run_target() {
  local target=$1 corpus=build-fuzz/corpus/$1 findings=build-fuzz/findings/$1 log=build-fuzz/logs/$1.log
  mkdir -p "$corpus" "$findings" build-fuzz/logs
  local inputs=("$corpus" "build-fuzz/seeds/$target")
  [ -d "fuzz/regressions/$target" ] && inputs+=("fuzz/regressions/$target")
  local how=(-max_total_time="$seconds")
  # -runs=0: every input once, nothing new tried.
  [ "$mode" = replay ] && how=(-runs=0)
  if build-fuzz/fuzz/"$target" "${how[@]}" -timeout=25 -rss_limit_mb=1024 -malloc_limit_mb=64 \
       -print_final_stats=1 -artifact_prefix="$findings/" "${inputs[@]}" >"$log" 2>&1; then
    grep -E '^#[0-9]+[[:space:]]+(DONE|INITED)' "$log" | tail -1 | sed "s/^/fuzz.sh: $target: /" >&2 || true
  else
    echo "fuzz.sh: $target FAILED; see $log and $findings/" >&2
    tail -40 "$log" >&2
    return 1
  fi
}

if [ "$mode" = replay ]; then
  echo "fuzz.sh: replaying the inputs of ${#targets[@]} targets" >&2
else
  echo "fuzz.sh: ${#targets[@]} targets for ${seconds}s each, $(nproc) at a time" >&2
fi
failed=()
pids=()
names=()
wait_for_one() {
  # The oldest target still running; its status decides whether it failed.
  if ! wait "${pids[0]}"; then failed+=("${names[0]}"); fi
  pids=("${pids[@]:1}")
  names=("${names[@]:1}")
}
for target in "${targets[@]}"; do
  [ ${#pids[@]} -ge "$(nproc)" ] && wait_for_one
  run_target "$target" &
  pids+=("$!")
  names+=("$target")
done
while [ ${#pids[@]} -gt 0 ]; do wait_for_one; done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: findings in: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz.sh: no findings in ${#targets[@]} targets" >&2
