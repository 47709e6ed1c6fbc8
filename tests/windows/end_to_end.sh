#!/usr/bin/env bash
# The Windows converter run end to end under wine, one case per call, each
# against the Linux build: same input, same archive bytes, same standard
# output bytes, same exit status. ctest runs each case (tests/CMakeLists.txt,
# Windows build); scripts/test-windows.sh sets wine up first.
#
#     end_to_end.sh CASE WINDOWS_BUILD LINUX_BUILD SOURCE_DIR
#
# Cases: sample, full-size, japanese-folder, second-run, unwritable-folder,
# full-disk, interrupted. unwritable-folder and full-disk need root (a
# read-only mount, a small tmpfs); without it they report a skip (status 77).
set -euo pipefail
case_name=$1
windows_build=$(cd "$2" && pwd)
linux_build=$(cd "$3" && pwd)
source_dir=$(cd "$4" && pwd)
exe="$windows_build/trh2avd.exe"
linux="$linux_build/trh2avd"
work=$(mktemp -d "${TMPDIR:-/tmp}/trh2avd-wine-XXXXXX")
mounts=()
cleanup() {
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
[ -n "${KEEP_WORK:-}" ] && trap - EXIT
say() { echo "end_to_end.sh $case_name: $*" >&2; }
fail() { say "FAILED: $*"; exit 1; }
skip() { say "skipped: $*"; exit 77; }
[ -x "$linux" ] || fail "no Linux build at $linux (scripts/build.sh makes it)"
export WINEDEBUG=-all
# The Linux build runs in the C locale, where its standard output is the
# CP932 bytes as they are; the Windows build consults no locale, but wine
# maps the host's file names to Windows' through it: UTF-8, so a Japanese
# folder name on the host is one on Windows too.
win() { LC_ALL=C.UTF-8 wine "$exe" "$@"; }

# Runs both builds from `$work` with the same arguments into their own
# output names; keeps exit status, standard output and error of each.
#   both ARGUMENTS...   (an "@OUT@" argument becomes each build's archive path)
both() {
  local side
  for side in linux windows; do
    local arguments=()
    for a in "$@"; do arguments+=("${a//@OUT@/$side.AVD}"); done
    set +e
    if [ $side = linux ]; then
      (cd "$work" && LC_ALL=C "$linux" "${arguments[@]}" </dev/null >"$work/$side.out" 2>"$work/$side.err")
    else
      (cd "$work" && win "${arguments[@]}" </dev/null >"$work/$side.out" 2>"$work/$side.err")
    fi
    echo $? >"$work/$side.status"
    set -e
  done
}

same_outcome() {  # the two runs ended alike and printed the same bytes
  cmp -s "$work/linux.status" "$work/windows.status" ||
    fail "exit status $(cat "$work/linux.status") on Linux, $(cat "$work/windows.status") under wine"
  if [ -n "${1:-}" ]; then  # a sed expression for what may differ
    sed -i "$1" "$work/linux.out" "$work/windows.out"
  fi
  cmp -s "$work/linux.out" "$work/windows.out" || {
    diff <(iconv -f CP932 -t UTF-8 "$work/linux.out" || cat "$work/linux.out") \
         <(iconv -f CP932 -t UTF-8 "$work/windows.out" || cat "$work/windows.out") >&2 || true
    fail "standard output differs"
  }
}

same_archives() {  # in the folder given, linux.AVD and windows.AVD
  [ -s "$1/linux.AVD" ] || fail "the Linux build wrote no archive"
  cmp "$1/linux.AVD" "$1/windows.AVD" || fail "the archives differ"
}

no_temporary_files() {
  local left
  left=$(find "$1" -name 'tmp.dat' -o -name '*.part' | head -5)
  [ -z "$left" ] || fail "temporary files left: $left"
}

expect_status() {
  local got
  got=$(cat "$work/$1.status")
  [ "$got" = "$2" ] || { cat "$work/$1.err" >&2; fail "$1: exit status $got, expected $2"; }
}

need_root() { [ "$(id -u)" -eq 0 ] || skip "needs root ($*)"; }

case "$case_name" in
  sample)
    cp -r "$source_dir/sample/game" "$source_dir/sample/DATA" "$work/"
    both --data DATA -o @OUT@ game
    same_outcome
    expect_status windows 0
    same_archives "$work"
    # The same through the prompt, the folder on standard input.
    (cd "$work" && echo game | win --data DATA -o prompt.AVD >prompt.out 2>prompt.err) ||
      fail "the prompted run failed"
    cmp -s "$work/linux.AVD" "$work/prompt.AVD" || fail "the prompted run's archive differs"
    say "same archive and output as the Linux build (by argument and through the prompt)"
    ;;
  full-size)
    game=$(cd "$source_dir" && scripts/full_size_game.sh 1 2>/dev/null)
    game=$(cd "$source_dir" && cd "$game" && pwd)
    ln -s "$game/game" "$work/game"
    ln -s "$game/DATA" "$work/DATA"
    both -q --data DATA -o @OUT@ game
    same_outcome
    expect_status windows 0
    same_archives "$work"
    (cd "$work" && win -q -j 1 --data DATA -o one.AVD game >/dev/null 2>&1) || fail "-j 1 failed"
    cmp -s "$work/linux.AVD" "$work/one.AVD" || fail "the archive of -j 1 differs"
    say "same archive and output as the Linux build ($(stat -c %s "$work/linux.AVD") bytes), also with -j 1"
    ;;
  japanese-folder)
    # とらハ２, by argument in the Windows form (Z:\...\とらハ２) and typed
    # into the prompt; the archive is the sample's.
    folder="$work/とらハ２"
    mkdir -p "$folder"
    cp -r "$source_dir/sample/game/." "$folder/"
    cp -r "$source_dir/sample/DATA" "$work/"
    (cd "$work" && LC_ALL=C "$linux" --data DATA -o linux.AVD "$folder" >/dev/null 2>&1) || fail "the Linux build failed"
    windows_path="Z:${folder//\//\\}"
    (cd "$work" && win --data DATA -o windows.AVD "$windows_path" \
       >windows.out 2>windows.err) || { cat "$work/windows.err" >&2; fail "by argument: exit status $?"; }
    same_archives "$work"
    (cd "$work" && printf '%s\n' "$windows_path" | win --data DATA -o typed.AVD \
       >typed.out 2>typed.err) || { cat "$work/typed.err" >&2; fail "through the prompt"; }
    cmp -s "$work/linux.AVD" "$work/typed.AVD" || fail "the archive through the prompt differs"
    say "converted from $windows_path, by argument and through the prompt"
    ;;
  second-run)
    # While a conversion runs, a second one into the same folder refuses
    # at once and leaves the first alone. Each build against itself (the
    # lock is the system's: a Linux run and one under wine do not see each
    # other's), and the second runs must print the same.
    game=$(cd "$source_dir" && scripts/full_size_game.sh 1 2>/dev/null)
    game=$(cd "$source_dir" && cd "$game" && pwd)
    for side in linux windows; do
      mkdir -p "$work/$side"
      cp -r "$source_dir/sample/game" "$source_dir/sample/DATA" "$work/$side/"
      if [ $side = linux ]; then
        (cd "$work/$side" && LC_ALL=C exec "$linux" -q -j 1 --data "$game/DATA" -o first.AVD "$game/game" \
           >first.out 2>first.err) &
      else
        (cd "$work/$side" && LC_ALL=C.UTF-8 exec wine "$exe" -q -j 1 --data "$game/DATA" -o first.AVD "$game/game" \
           >first.out 2>first.err) &
      fi
      first=$!
      for _ in $(seq 600); do [ -e "$work/$side/tmp.dat" ] && break; sleep 0.05; done
      [ -e "$work/$side/tmp.dat" ] || fail "$side: the first run made no tmp.dat"
      set +e
      if [ $side = linux ]; then
        (cd "$work/$side" && LC_ALL=C "$linux" --data DATA -o second.AVD game </dev/null >"$work/$side.out" 2>"$work/$side.err")
      else
        (cd "$work/$side" && win --data DATA -o second.AVD game </dev/null >"$work/$side.out" 2>"$work/$side.err")
      fi
      echo $? >"$work/$side.status"
      set -e
      wait $first || fail "$side: the first run failed: $(cat "$work/$side/first.err")"
      [ ! -e "$work/$side/second.AVD" ] || fail "$side: the second run wrote an archive"
      no_temporary_files "$work/$side"
    done
    same_outcome
    expect_status windows 1
    grep -q "tmp.dat is in use by another conversion" "$work/windows.err" || fail "no line says tmp.dat is in use"
    cmp "$work/linux/first.AVD" "$work/windows/first.AVD" || fail "the first run's archive differs"
    say "the second run refused alike (exit 1), and the first run's archive is whole"
    ;;
  unwritable-folder)
    need_root "a read-only bind mount"
    cp -r "$source_dir/sample/game" "$source_dir/sample/DATA" "$work/"
    mkdir -p "$work/out"
    mount --bind "$work/out" "$work/out" && mounts+=("$work/out")
    mount -o remount,ro,bind "$work/out"
    both --data DATA -o out/@OUT@ game
    grep -aq "tmp.dat : Permission denied" "$work/windows.out" || fail "the reason is not the denied access"
    # Linux says "Read-only file system"; Windows knows only the denied access.
    same_outcome 's/tmp.dat : Read-only file system/tmp.dat : Permission denied/'
    expect_status windows 1
    no_temporary_files "$work"
    say "refused alike: exit 1, $(LC_ALL=C grep -a tmp.dat "$work/windows.out" | head -1)"
    ;;
  full-disk)
    need_root "a small tmpfs"
    game=$(cd "$source_dir" && scripts/full_size_game.sh 1 2>/dev/null)
    game=$(cd "$source_dir" && cd "$game" && pwd)
    ln -s "$game/game" "$work/game"
    ln -s "$game/DATA" "$work/DATA"
    mkdir -p "$work/disk"
    mount -t tmpfs -o size=4m tmpfs "$work/disk" && mounts+=("$work/disk")
    both -q --data DATA -o disk/@OUT@ game
    same_outcome
    expect_status windows 1
    grep -aq "No space left on device" "$work/windows.out" || fail "the reason is not a full disk"
    no_temporary_files "$work/disk"
    say "stopped alike: exit 1, no space left, nothing left on the disk"
    ;;
  interrupted)
    game=$(cd "$source_dir" && scripts/full_size_game.sh 1 2>/dev/null)
    game=$(cd "$source_dir" && cd "$game" && pwd)
    (cd "$work" && LC_ALL=C.UTF-8 exec wine "$exe" -q -j 1 --data "$game/DATA" -o out.AVD "$game/game" >out 2>err) &
    run=$!
    for _ in $(seq 600); do [ -e "$work/tmp.dat" ] && break; sleep 0.05; done
    [ -e "$work/tmp.dat" ] || fail "the run made no tmp.dat"
    sleep 0.5
    kill -INT $run
    set +e
    wait $run
    status=$?
    set -e
    [ $status -eq 130 ] || fail "exit status $status after Ctrl-C, expected 130"
    grep -q "interrupted; the temporary files are removed" "$work/err" || fail "no line says so: $(cat "$work/err")"
    [ ! -e "$work/out.AVD" ] || fail "an archive was written"
    no_temporary_files "$work"
    say "Ctrl-C: exit 130, temporary files removed"
    ;;
  *)
    fail "no such case"
    ;;
esac
