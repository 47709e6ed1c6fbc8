#!/usr/bin/env bash
# Sets up, builds, and converts a game.
#
#   scripts/convert.sh
#       converts the bundled sample game into build/sample/ZOD298.AVD (with
#       the sample's own player data), checks and lists the archive, and
#       draws its pictures on build/sample/contact-sheet-001.png, ...
#   scripts/convert.sh [trh2avd options...] GAME_FOLDER [trh2avd options...]
#       converts your game: every argument goes to the converter as given,
#       options as `build/trh2avd --help` shows them, e.g.
#       scripts/convert.sh --data PLAYER_DATA -o ~/ZOD298.AVD GAME_FOLDER.
#       Without --data the player's data files are taken from build/DATA.
set -euo pipefail
# Paths given are the caller's: no change of folder here.
repo=$(cd "$(dirname "$0")/.." && pwd)
"$repo/scripts/build.sh" --quiet

if [ $# -eq 0 ]; then
  cd "$repo"
  mkdir -p build/sample
  echo "convert.sh: converting the sample game" >&2
  build/trh2avd --data sample/DATA -o build/sample/ZOD298.AVD sample/game
  echo "convert.sh: checking the archive" >&2
  build/avdtool verify build/sample/ZOD298.AVD
  build/avdtool list build/sample/ZOD298.AVD
  echo "convert.sh: drawing its pictures" >&2
  build/avdtool sheet --force -o build/sample/contact-sheet.png build/sample/ZOD298.AVD
  exit 0
fi

data_given=no
for argument in "$@"; do
  case "$argument" in --data|--data=*) data_given=yes ;; esac
done
if [ "$data_given" = no ]; then
  if [ -d "$repo/build/DATA" ]; then
    echo "convert.sh: the player's data files are those of $repo/build/DATA (give --data DIR for others)" >&2
  else
    echo "convert.sh: no player data folder: $repo/build/DATA does not exist (give --data DIR)" >&2
  fi
fi
exec "$repo/build/trh2avd" "$@"
