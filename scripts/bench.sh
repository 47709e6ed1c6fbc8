#!/usr/bin/env bash
# Whole-run benchmark: converts a full-size synthetic game with one
# compression worker and with all cores, and compares both with the floor,
# the LZO library's LZO1X-999 alone over the same entries on one core; our
# own compressor alone over them is timed beside it.
#
#   scripts/bench.sh [--seed N] [--repeat N]
#
# Each run is repeated (3 times by default) and the fastest counts: on a
# shared machine the slower ones measure the neighbours, not the converter.
#
# Builds the converter (Release) and the benchmark tools into build/,
# generates the game once into build/bench-game (kept while the seed and the
# generator are the same), converts it in build/bench-run, and prints a table
# of wall time, ratio to the floor and peak memory on standard output.
# Progress goes to standard error.
set -euo pipefail
cd "$(dirname "$0")/.."

seed=1
repeat=3
while [ $# -gt 0 ]; do
  case "$1" in
    --seed) seed="${2:?--seed needs a number}"; shift 2 ;;
    --repeat) repeat="${2:?--repeat needs a number}"; shift 2 ;;
    *) echo "usage: scripts/bench.sh [--seed N] [--repeat N]" >&2; exit 2 ;;
  esac
done

say() { echo "bench: $*" >&2; }

# /usr/bin/time reports each run's wall time and peak memory.
scripts/setup.sh --tests
if [ ! -x /usr/bin/time ]; then
  say "installing: time"
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq time
  else
    sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq time
  fi
fi

say "building (Release, with the benchmark tools)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTRH2AVD_BENCHMARKS=ON >/dev/null
cmake --build build -j"$(nproc)" --target trh2avd trh2avd_lzo_floor >/dev/null

game="$(scripts/full_size_game.sh "$seed")"
game_abs="$(cd "$game" && pwd)"

run=build/bench-run
rm -rf "$run"
mkdir -p "$run"
run_abs="$(cd "$run" && pwd)"
cores="$(nproc)"

# Times one command $repeat times: the fastest run's "seconds peak-KiB"
# into $run/NAME.time (the peak is the largest of all runs), its standard
# output and error into $run/NAME.out and .log. Fails the benchmark when the
# command fails.
timed() {
  local name="$1"
  shift
  local best="" peak=0 r seconds kib
  for r in $(seq "$repeat"); do
    if ! /usr/bin/time -f '%e %M' -o "$run/$name.try" "$@" >"$run/$name.try.out" 2>"$run/$name.try.log"; then
      say "$name failed; see $run/$name.try.log and $run/$name.try.out"
      cat "$run/$name.try" >&2 || true
      exit 1
    fi
    read -r seconds kib <"$run/$name.try"
    [ "$kib" -gt "$peak" ] && peak="$kib"
    if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best="$seconds"
      mv "$run/$name.try.out" "$run/$name.out"
      mv "$run/$name.try.log" "$run/$name.log"
    fi
  done
  echo "$best $peak" >"$run/$name.time"
}

rows=()
row() {  # label seconds peak-KiB
  rows+=("$1|$2|$3")
}

# A converter with the option interface names -j in its help; the one
# before it ignores arguments, finds no folder on empty input and exits.
help_text="$(build/trh2avd --help </dev/null 2>&1 || true)"
if grep -qaE -- '(^|[[:space:],])-j([[:space:],=]|$)' <<<"$help_text"; then
  for workers in 1 "$cores"; do
    say "converting with -j $workers"
    archive="$run_abs/ZOD298-j$workers.AVD"
    timed "convert-j$workers" build/trh2avd -q -j "$workers" -o "$archive" --data "$game_abs/DATA" "$game_abs/game"
    [ -s "$archive" ] || { say "no archive from -j $workers"; exit 1; }
    read -r seconds kib <"$run/convert-j$workers.time"
    row "trh2avd -j $workers" "$seconds" "$kib"
  done
  if ! cmp -s "$run/ZOD298-j1.AVD" "$run/ZOD298-j$cores.AVD"; then
    say "warning: the archives of -j 1 and -j $cores differ"
  fi
  archive="$run_abs/ZOD298-j1.AVD"
else
  # This converter takes no options: it reads the game folder from standard
  # input and works beside its executable (DATA in, ZOD298.AVD out), on one
  # thread. A copy of it runs in a scratch folder of its own.
  say "converter has no -j option: converting once, through standard input, in $run/converter"
  mkdir -p "$run/converter"
  cp build/trh2avd "$run/converter/"
  cp -r "$game/DATA" "$run/converter/DATA"
  printf '%s\n' "$game_abs/game" >"$run/game-folder.txt"
  timed convert-stdin "$run/converter/trh2avd" <"$run/game-folder.txt"
  archive="$run_abs/converter/ZOD298.AVD"
  [ -s "$archive" ] || { say "no archive written; see $run/convert-stdin.out"; exit 1; }
  read -r seconds kib <"$run/convert-stdin.time"
  row "trh2avd (stdin form, no -j: one thread)" "$seconds" "$kib"
fi

say "floor: the LZO library's LZO1X-999 alone over the archive's entries, one core"
timed floor build/bench/trh2avd_lzo_floor "$archive"
floor_seconds="$(cat "$run/floor.out")"
read -r _ floor_kib <"$run/floor.time"
contents="$(cat "$run/floor.log")"

say "our compressor alone over the same entries, one core"
timed ours-alone build/bench/trh2avd_lzo_floor --ours "$archive"
ours_seconds="$(cat "$run/ours-alone.out")"
read -r _ ours_kib <"$run/ours-alone.time"

line() {  # label seconds peak-KiB
  awk -v label="$1" -v s="$2" -v kib="$3" -v floor="$floor_seconds" \
    'BEGIN { printf "%-42s %10.2f %10.2f %14.1f\n", label, s, s / floor, kib / 1024 }'
}
echo "trh2avd whole-run benchmark, $(date '+%Y-%m-%d %H:%M %Z')"
echo "machine: $cores cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "game: $game (seed $seed); entries: $contents; archive: $(stat -c %s "$archive") bytes"
echo
printf '%-42s %10s %10s %14s\n' "run" "wall s" "x floor" "peak RSS MiB"
for r in "${rows[@]}"; do
  IFS='|' read -r label seconds kib <<<"$r"
  line "$label" "$seconds" "$kib"
done
line "floor: lzo1x_999_compress alone, one core" "$floor_seconds" "$floor_kib"
line "our compressor alone, one core" "$ours_seconds" "$ours_kib"
echo "(floor and our compressor: compression time only; their peak RSS holds the whole archive and every restored entry)"
