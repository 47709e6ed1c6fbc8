#!/usr/bin/env bash
# Makes sure build/bench-game holds the full-size synthetic game of a seed
# (generated once, kept while the seed and the generator are the same) and
# prints its path. Shared by the benchmark and the compressor identity check.
#
#   scripts/full_size_game.sh [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
seed="${1:-1}"
game=build/bench-game
stamp="$(python3 sample/make_sample_game.py --print-stamp --seed "$seed")"
if [ -f "$game/GENERATED.txt" ] && [ "$(cat "$game/GENERATED.txt")" = "$stamp" ]; then
  echo "full_size_game.sh: the full-size game of seed $seed is already in $game" >&2
else
  echo "full_size_game.sh: generating the full-size game (seed $seed) into $game" >&2
  rm -rf "$game"
  mkdir -p build
  python3 sample/make_sample_game.py --full-size --out "$game" --seed "$seed" >&2
fi
echo "$game"
