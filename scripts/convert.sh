#!/usr/bin/env bash
# Sets up, builds, and converts a game folder (the bundled sample game when
# none is named). The archive is written beside build/trh2avd.
set -euo pipefail
cd "$(dirname "$0")/.."
game="${1:-sample/game}"
scripts/build.sh >/dev/null
printf '%s\n' "$(cd "$game" && pwd)" | build/trh2avd
