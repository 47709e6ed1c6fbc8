#!/usr/bin/env bash
# Sets up, builds, and converts a game folder: the one named, or the bundled
# sample game (whose DATA folder is then put beside the converter). The
# archive is written beside build/trh2avd, as build/ZOD298.AVD.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
if [ $# -eq 0 ]; then
  game=sample/game
  rm -rf build/DATA
  cp -r sample/DATA build/DATA
else
  game="$1"
fi
printf '%s\n' "$(cd "$game" && pwd)" | build/trh2avd
