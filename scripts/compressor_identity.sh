#!/usr/bin/env bash
# Our LZO1X-999 compressor against the LZO library's on every entry of a
# full-size game: converts the synthetic game of seed 1 (build/bench-game,
# generated once) and compresses each entry of the archive with both; fails
# unless every stream is identical byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
cmake -S . -B build -DTRH2AVD_BENCHMARKS=ON >/dev/null
cmake --build build -j"$(nproc)" --target trh2avd trh2avd_lzo_floor >/dev/null
game="$(scripts/full_size_game.sh 1)"
out=build/identity-run
rm -rf "$out"
mkdir -p "$out"
echo "compressor_identity.sh: converting $game" >&2
build/trh2avd -q -o "$out/ZOD298.AVD" --data "$game/DATA" "$game/game" >"$out/convert.out" 2>"$out/convert.log" || {
  echo "compressor_identity.sh: the conversion failed; see $out/convert.out and $out/convert.log" >&2
  exit 1
}
build/bench/trh2avd_lzo_floor --compare 1 "$out/ZOD298.AVD" >/dev/null 2>"$out/compare.log" || {
  cat "$out/compare.log" >&2
  echo "compressor_identity.sh: our compressor differs from the library's" >&2
  exit 1
}
sed 's/^/compressor_identity.sh: /' "$out/compare.log" >&2
rm -rf "$out"
