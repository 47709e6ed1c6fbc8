#!/usr/bin/env bash
# Sets up, builds, and converts a game.
#
#   scripts/convert.sh
#       converts the bundled sample game into build/sample/ZOD298.AVD (with
#       the sample's own player data), checks and lists the archive, and
#       draws its pictures on build/sample/contact-sheet.png.
#   scripts/convert.sh GAME_FOLDER [trh2avd options...]
#       converts your game: options as `build/trh2avd --help` shows them,
#       e.g. --data PLAYER_DATA -o ~/ZOD298.AVD. Without --data the player's
#       data files are taken from build/DATA.
set -euo pipefail
# Paths given are the caller's: no change of folder here.
repo=$(cd "$(dirname "$0")/.." && pwd)
"$repo/scripts/build.sh" >/dev/null

if [ $# -eq 0 ]; then
  cd "$repo"
  mkdir -p build/sample
  build/trh2avd --data sample/DATA -o build/sample/ZOD298.AVD sample/game
  build/avdtool verify build/sample/ZOD298.AVD
  build/avdtool list build/sample/ZOD298.AVD
  build/avdtool sheet --force -o build/sample/contact-sheet.png build/sample/ZOD298.AVD
  echo "The contact sheet of its pictures: build/sample/contact-sheet.png" >&2
  exit 0
fi

game=$1
shift
data_given=no
for option in "$@"; do
  case "$option" in --data|--data=*) data_given=yes ;; esac
done
if [ "$data_given" = no ]; then
  if [ -d "$repo/build/DATA" ]; then
    echo "Using the player's data files of $repo/build/DATA (give --data DIR for others)." >&2
  else
    echo "No player data folder: $repo/build/DATA does not exist (give --data DIR)." >&2
  fi
fi
exec "$repo/build/trh2avd" "$@" "$game"
