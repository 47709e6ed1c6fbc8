#!/usr/bin/env bash
# The Windows build's tests under wine: builds the Linux programs (the
# reference) and the Windows ones with their tests, sets up a wine prefix
# of our own (build-windows/wineprefix, made once) and starts its server,
# then runs through ctest the Windows unit tests and the converter end to
# end (tests/windows/end_to_end.sh: the sample and a full-size game give
# archives and standard output identical to the Linux build's; a Japanese
# folder; a second run against the same output; an unwritable folder; a
# full disk; Ctrl-C), then the folder dialog on a virtual display
# (scripts/test-windows-dialog.sh). The last line counts what passed and
# what was skipped (and says why nothing may be skipped silently: each skip
# gives its reason).
#
#     scripts/test-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
stages=4
heading() { printf '\n== test-windows.sh %s/%s: %s ==\n' "$1" "$stages" "$2" >&2; }

heading 1 "the Linux programs (the reference) and the Windows build with its tests"
scripts/build.sh --tests --quiet  # as scripts/test.sh configures build/
scripts/build-windows.sh --tests

heading 2 "wine"
export WINEPREFIX="$PWD/build-windows/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "test-windows.sh: making the wine prefix $WINEPREFIX (once)" >&2
  wineboot -i >/dev/null 2>&1
  # Its server lingers a moment; "wineserver -p" would find it and fail.
  timeout 60 wineserver -w || true
fi
# A persistent server and a booted prefix: every process then starts in a
# tenth of a second, where each would otherwise take seconds.
# A server already running for this prefix is used as it is, and left running.
if wineserver -p 2>/dev/null; then
  trap 'wineserver -k 2>/dev/null || true' EXIT
fi
wine wineboot </dev/null >/dev/null 2>&1

heading 3 "the Windows tests under wine"
ctest --test-dir build-windows --output-on-failure -j"$(nproc)" 2>&1 | tee build-windows/ctest.log
passed=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' build-windows/ctest.log | tail -1)
skipped=$(grep -c '(Skipped)$' build-windows/ctest.log || true)

heading 4 "the folder dialog, driven on a virtual display (Xvfb, xdotool)"
# In its prefix of its own: a prefix booted without a display (ours, above)
# has a desktop that shows no window.
env -u WINEPREFIX -u WINEDLLOVERRIDES scripts/test-windows-dialog.sh
echo "test-windows.sh: all passed: ${passed:-?} tests under wine (${skipped} of them skipped, each" \
  "with its reason above), and the folder dialog's three cases" >&2
