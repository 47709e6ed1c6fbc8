#!/usr/bin/env bash
# Drives trh2avd.exe's folder dialog as a user does, under wine on a
# virtual X display (Xvfb), with xdotool: the program is started with no
# argument and nothing on standard input (as a double-click starts it), the
# dialog titled 「ゲームフォルダの選択」 is found by its title, a path is typed
# into its name box and Return pressed. Cases:
#   - the sample game by its path: status 0, an archive identical byte for
#     byte to the Linux build's, and the Linux build's console text but for
#     the prompt line, which names the folder chosen;
#   - the same game in a folder with a Japanese name (Z:\...\とらハ２);
#   - Escape: the cancel's console text, byte for byte the Linux build's, its
#     status 1, and no file made.
# Every wait is bounded; a step that fails is tried again a few times (the
# first start of the dialog in a fresh wine prefix takes a while), then the
# case fails with what the program printed.
#
#     scripts/test-windows-dialog.sh [--screenshot FILE]
#
# Uses build-windows/trh2avd.exe and build/trh2avd (scripts/build-windows.sh,
# scripts/build.sh), a wine prefix of its own (build-windows/wine-dialog,
# made once), and the packages of `scripts/setup.sh --windows`. With --screenshot it takes no test: it shows the dialog in
# Japanese in a wine desktop window (with its title bar), saves FILE as a PNG
# cropped to the dialog, and closes it (in a prefix of its own,
# build-windows/wine-screenshot, whose fonts it sets).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
screenshot=
case "${1:-}" in
  "") ;;
  --screenshot) screenshot=$(realpath -m "${2:?usage: scripts/test-windows-dialog.sh [--screenshot FILE]}") ;;
  *) echo "usage: scripts/test-windows-dialog.sh [--screenshot FILE]" >&2; exit 2 ;;
esac
say() { echo "test-windows-dialog.sh: $*" >&2; }
fail() { say "FAILED: $*"; exit 1; }

exe=$repo/build-windows/trh2avd.exe
linux=$repo/build/trh2avd
[ -x "$exe" ] || fail "$exe is missing (scripts/build-windows.sh builds it)"
[ -n "$screenshot" ] || [ -x "$linux" ] || fail "$linux is missing (scripts/build.sh builds it)"
for tool in Xvfb xdotool wine wineserver import; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh --windows installs it)"
done

title=ゲームフォルダの選択
work=$(mktemp -d "${TMPDIR:-/tmp}/trh2avd-dialog.XXXXXX")
xvfb_pid=
program_pid=
started_server=no
export WINEDEBUG=-all
# A prefix of its own: its wine server must start on this script's display
# (one started without a display, as scripts/test-windows.sh's is, shows no
# window: the dialog fails with 0x80004005). The screenshot's fonts are set
# in another.
export WINEPREFIX=$repo/build-windows/wine-dialog
[ -z "$screenshot" ] || WINEPREFIX=$repo/build-windows/wine-screenshot
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ "$started_server" = yes ] && wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Runs "$@" until it succeeds, every half second, for at most $1 seconds.
wait_for() {
  local limit=$1
  shift
  local deadline=$((SECONDS + limit))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.5
  done
}

# A display of its own: Xvfb picks a free number and tells it.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 30 display_number <"$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$display_number

if [ ! -d "$WINEPREFIX" ]; then
  say "making the wine prefix $WINEPREFIX (once)"
  mkdir -p "$(dirname "$WINEPREFIX")"
  timeout 300 wineboot -i >/dev/null 2>&1 || fail "wineboot -i failed"
  timeout 60 wineserver -w || true  # its server ends a moment later; the persistent one follows
fi
# A running wine server and a booted prefix: without them every start
# takes seconds and the first can time out. One left running without a
# display by an interrupted run is stopped first.
wineserver -k 2>/dev/null || true
timeout 60 wineserver -w || true
wineserver -p || fail "the wine server did not start"
started_server=yes
timeout 120 wine wineboot </dev/null >/dev/null 2>&1 || fail "wine wineboot failed"

# The dialog's window: its title, and the size a dialog has (wine makes a
# 1x1 helper window as well).
dialog_window=
find_dialog() {
  local window size
  for window in $(xdotool search --name "^$title\$" 2>/dev/null); do
    size=$(xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
    if [ -n "$size" ] && [ "${size%% *}" -gt 200 ]; then
      dialog_window=$window
      dialog_size=$size
      return 0
    fi
  done
  return 1
}
dialog_gone() { ! find_dialog; }
# The program's end is told by its status file (written whole, then named).
program_folder=
program_ended() { [ -e "$program_folder.status" ]; }
dialog_up_or_program_ended() { find_dialog || program_ended; }

# Starts the program in $1 (its folder, with DATA beside it) with no
# argument and standard input from /dev/null, and waits for its dialog.
start_program() {
  local folder=$1
  program_folder=$folder
  # In a session of its own, apart from this script's process group: as a
  # plain background job, the shell around wine was seen to vanish without
  # writing the status after a cancel.
  setsid sh -c 'cd "$1" && wine ./trh2avd.exe </dev/null >"$1.out" 2>"$1.err"
                echo $? >"$1.status-part" && mv "$1.status-part" "$1.status"' sh "$folder" &
  program_pid=$!
  wait_for 180 dialog_up_or_program_ended || fail "no dialog titled $title within 180 s"
  find_dialog || fail "the program ended without a dialog: $(cat "$folder.out" "$folder.err")"
}

# Waits for the program to end; its exit status.
program_status() {
  wait_for 120 program_ended ||
    fail "the program did not end within 120 s after the dialog; it printed: $(cat "$program_folder.out" "$program_folder.err")"
  cat "$program_folder.status"
}

# Gives the dialog the keyboard. Without a window manager nothing else
# does; the dialog itself puts the caret into its name box. From the second
# attempt on, also a click into the box, at its place in wine's layout (the
# row above the buttons, right of "File name:"), and what it holds is erased.
focus_dialog() {
  local attempt=$1 width height
  xdotool windowfocus --sync "$dialog_window" 2>/dev/null || true
  if [ "$attempt" -gt 1 ]; then
    read -r width height <<<"$dialog_size"
    xdotool mousemove --window "$dialog_window" $((width * 68 / 100)) $((height - 45)) click 1
    sleep 0.3
    xdotool key --clearmodifiers ctrl+a BackSpace
  fi
}

# Types $1 into the dialog's name box and presses Return (with no $1,
# presses Escape); tries again while the dialog stays.
answer_dialog() {
  local path=$1 attempt
  for attempt in 1 2 3; do
    focus_dialog "$attempt"
    if [ -n "$path" ]; then
      xdotool type --delay 40 "$path"
      sleep 0.3
      xdotool key Return
    else
      xdotool key Escape
    fi
    if wait_for 20 dialog_gone; then return 0; fi
    say "the dialog is still open (attempt $attempt); trying again"
    find_dialog || return 0
  done
  fail "the dialog did not take ${path:-Escape}"
}

# A converter folder: the program and the sample's DATA.
converter_folder() {
  mkdir -p "$work/$1"
  cp -r sample/DATA "$work/$1/DATA"
  cp "$2" "$work/$1/"
}

if [ -n "$screenshot" ]; then
  converter_folder shot "$exe"
  # Japanese throughout: wine's Japanese texts, and a font with Japanese
  # glyphs for the title bar and the tree.
  for font in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "MS UI Gothic"; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" /t REG_SZ /d "Noto Sans CJK JP" /f >/dev/null 2>&1
  done
  (cd "$work/shot" && exec env LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 wine explorer /desktop=trh2avd,1000x760 ./trh2avd.exe \
     </dev/null >"$work/shot.out" 2>"$work/shot.err") &
  program_pid=$!
  # The Japanese locale names the window only in _NET_WM_NAME, which
  # xdotool's search does not read: look for the dialog by that.
  shown() {
    local window
    for window in $(xdotool search --name . 2>/dev/null); do
      if [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$title" ]; then dialog_window=$window; return 0; fi
    done
    return 1
  }
  wait_for 300 shown || fail "no dialog within 300 s"
  xdotool windowfocus --sync "$dialog_window" 2>/dev/null || true
  sleep 3  # its contents are drawn after the window is mapped
  eval "$(xdotool getwindowgeometry --shell "$dialog_window")"
  mkdir -p "$(dirname "$screenshot")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -colors 64 -strip "PNG8:$screenshot"
  xdotool key Escape 2>/dev/null || true
  sleep 2  # the program ends with the cancel; the wine server is stopped on the way out
  say "saved $screenshot ($(stat -c %s "$screenshot") bytes)"
  exit 0
fi

say "the Linux build's archive of the sample game"
converter_folder linux "$linux"
(cd "$work/linux" && LC_ALL=C ./trh2avd "$repo/sample/game" </dev/null >"$work/linux.out" 2>"$work/linux.err") ||
  fail "the Linux build failed: $(cat "$work/linux.err")"
mkdir -p "$work/linux-cancel"
cp "$linux" "$work/linux-cancel/"
(cd "$work/linux-cancel" && env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C ./trh2avd </dev/null >"$work/linux-cancel.out" 2>/dev/null) &&
  fail "the Linux build's cancel ended with status 0"

# The console text but for the prompt line, which names the folder chosen,
# with its own path on each system.
prompt_start=$(printf '\x83Q\x81[\x83\x80\x83t\x83H\x83\x8B\x83_\x82\xCC\x91I\x91\xF0: ')
without_prompt_line() { LC_ALL=C grep -v -F "$prompt_start" "$1"; }

cp -r sample/game "$work/sample-game"
cp -r sample/game "$work/とらハ２"
case_number=0
for game in sample-game とらハ２; do
  case_number=$((case_number + 1))
  started=$SECONDS
  folder=win-$case_number
  converter_folder "$folder" "$exe"
  start_program "$work/$folder"
  answer_dialog "Z:${work//\//\\}\\$game"
  status=$(program_status)
  [ "$status" = 0 ] || fail "$game: exit status $status: $(cat "$work/$folder.out" "$work/$folder.err")"
  cmp -s "$work/linux/ZOD298.AVD" "$work/$folder/ZOD298.AVD" ||
    fail "$game: the archive differs from the Linux build's"
  cmp -s <(without_prompt_line "$work/linux.out") <(without_prompt_line "$work/$folder.out") ||
    fail "$game: the console text differs from the Linux build's: $(diff <(without_prompt_line "$work/linux.out") <(without_prompt_line "$work/$folder.out") | head -5)"
  say "chosen in the dialog, $game: the Linux build's archive and console text ($((SECONDS - started)) s)"
done

started=$SECONDS
converter_folder win-cancel "$exe"
start_program "$work/win-cancel"
answer_dialog ""
status=$(program_status)
[ "$status" = 1 ] || fail "cancel: exit status $status, not 1"
cmp -s "$work/linux-cancel.out" "$work/win-cancel.out" || fail "cancel: the console text differs from the Linux build's"
[ ! -e "$work/win-cancel/tmp.dat" ] && [ ! -e "$work/win-cancel/ZOD298.AVD" ] || fail "cancel: a file was made"
say "Escape in the dialog: the Linux build's cancel, status 1, no file ($((SECONDS - started)) s)"
say "passed"
