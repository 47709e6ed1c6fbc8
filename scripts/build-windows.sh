#!/usr/bin/env bash
# Builds the Windows programs, trh2avd.exe and avdtool.exe, with Debian's
# mingw-w64 cross compiler into build-windows/ (static: each imports only
# KERNEL32, msvcrt and the system DLLs of the platform layer), and packs
# build-windows/trh2avd-windows.zip: both programs, README.md (with the
# dialog's picture it shows), LICENSE, an empty DATA folder and DATA.txt,
# the note on what goes into it. Missing packages (the cross
# compiler, wine) are installed first. With "--tests" the Windows tests are
# built too (scripts/test-windows.sh runs them under wine), with the LZO
# library, their referee, built for Windows from Debian's source package
# (once, into build-windows/lzo).
#
#     scripts/build-windows.sh [--tests]
set -euo pipefail
cd "$(dirname "$0")/.."
tests=OFF
for argument in "$@"; do
  case "$argument" in
    --tests) tests=ON ;;
    *) echo "usage: scripts/build-windows.sh [--tests]" >&2; exit 2 ;;
  esac
done
say() { echo "build-windows.sh: $*" >&2; }

say "checking the Debian packages of the Windows build (missing ones are installed)"
scripts/setup.sh --windows
configure=(-DTRH2AVD_TESTS="$tests")
if [ "$tests" = ON ]; then
  lzo=build-windows/lzo
  if [ ! -f "$lzo/liblzo2.a" ]; then
    say "building the LZO library for Windows from Debian's source package (a minute)"
    # A private package list of the configured mirror's sources: the
    # system's apt configuration is not touched.
    work=build-windows/lzo-source
    rm -rf "$work" && mkdir -p "$work/lists/partial" "$work/cache/archives/partial"
    mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
    [ -n "$mirror" ] || mirror=$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list 2>/dev/null || true)
    suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${mirror:-http://deb.debian.org/debian} $suite main" \
      >"$work/sources.list"
    apt_options=(-o Dir::Etc::SourceList="$PWD/$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
                 -o Dir::State::Lists="$PWD/$work/lists" -o Dir::Cache="$PWD/$work/cache")
    apt-get "${apt_options[@]}" update -qq
    (cd "$work" && apt-get "${apt_options[@]}" source -qq lzo2 >/dev/null)
    source_dir=$(find "$work" -maxdepth 1 -type d -name 'lzo2-*' | head -1)
    cmake -S "$source_dir" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/windows-x86_64-mingw.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DENABLE_STATIC=ON -DENABLE_SHARED=OFF >/dev/null
    cmake --build "$work/build" -j"$(nproc)" --target lzo_static_lib >/dev/null
    rm -rf "$lzo" && mkdir -p "$lzo"
    cp "$work/build/liblzo2.a" "$lzo/"
    cp -r "$source_dir/include" "$lzo/"
    rm -rf "$work"
  fi
  configure+=(-DTRH2AVD_WINDOWS_LZO="$PWD/$lzo" -DTRH2AVD_LINUX_BUILD="$PWD/build")
fi
say "configuring build-windows/"
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/windows-x86_64-mingw.cmake "${configure[@]}" >/dev/null
targets=(trh2avd avdtool)
[ "$tests" = ON ] && targets+=(trh2avd_tests)
say "compiling ${targets[*]} (several minutes the first time)"
cmake --build build-windows -j"$(nproc)" --target "${targets[@]}"

say "packing build-windows/trh2avd-windows.zip"
stage=build-windows/zip/trh2avd
rm -rf build-windows/zip build-windows/trh2avd-windows.zip
mkdir -p "$stage/DATA"
for program in trh2avd avdtool; do
  x86_64-w64-mingw32-strip -o "$stage/$program.exe" "build-windows/$program.exe"
done
cp README.md LICENSE "$stage/"
# The README shows the folder dialog from docs/.
mkdir -p "$stage/docs"
cp docs/windows-folder-dialog.png "$stage/docs/"
# Windows' own editor wants "\r\n" line ends.
# The note stands beside DATA, not in it: every file in DATA goes into the
# archive.
sed 's/$/\r/' >"$stage/DATA.txt" <<'NOTE'
The player's data files
=======================

Put the data files of the player engine into the DATA folder beside this
note: the files of the player's own DATA folder. trh2avd.exe copies every file of this folder into ZOD298.AVD
unchanged, under its own name (its first 15 characters, in capitals).

trh2avd.exe takes this DATA folder, beside trh2avd.exe, unless it is given
another one with --data FOLDER. Without data files the archive is written
all the same, and the summary says that it has none (exit status 3).
Nothing else belongs in DATA: every file in it goes into the archive.
NOTE
(cd build-windows/zip && cmake -E tar cf ../trh2avd-windows.zip --format=zip trh2avd)
rm -rf build-windows/zip
say "done: build-windows/trh2avd.exe, build-windows/avdtool.exe, build-windows/trh2avd-windows.zip"
