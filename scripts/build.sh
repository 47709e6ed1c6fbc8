#!/usr/bin/env bash
# Sets up and builds build/trh2avd, build/avdtool and their man pages; with
# "--tests" the tests and the benchmarks' packages too. A line on standard
# error says each step as it begins. With "--quiet" a step's own output is
# kept in build/build.log and shown only when the step fails.
#
#     scripts/build.sh [--tests] [--quiet]
set -euo pipefail
cd "$(dirname "$0")/.."
tests=OFF
quiet=no
for argument in "$@"; do
  case "$argument" in
    --tests) tests=ON ;;
    --quiet) quiet=yes ;;
    *) echo "usage: scripts/build.sh [--tests] [--quiet]" >&2; exit 2 ;;
  esac
done
mkdir -p build
log=build/build.log

step() {
  local what=$1
  shift
  echo "build.sh: $what" >&2
  if [ "$quiet" = no ]; then
    "$@"
    return
  fi
  if ! "$@" >"$log" 2>&1; then
    echo "build.sh: $what failed:" >&2
    cat "$log" >&2
    exit 1
  fi
}

setup=(scripts/setup.sh)
built="trh2avd, avdtool and their man pages"
if [ "$tests" = ON ]; then
  setup+=(--tests)
  built+=" and the tests"
fi
step "checking the Debian packages the build needs (missing ones are installed)" "${setup[@]}"
step "configuring build/" cmake -S . -B build -DTRH2AVD_TESTS="$tests"
step "compiling $built (a minute or more the first time)" cmake --build build -j"$(nproc)"
echo "build.sh: done" >&2
