# Shared steps of the end-to-end tests: a virtual display of our own, a desktop to capture,
# the program started and watched, pixels read off the screen.
set -u
E2E_LIB_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=../../scripts/lib/xvfb.sh
source "$E2E_LIB_DIR/../../scripts/lib/xvfb.sh"
# shellcheck source=../../scripts/lib/saver.sh
source "$E2E_LIB_DIR/../../scripts/lib/saver.sh"
# shellcheck source=../../scripts/lib/settings.sh
source "$E2E_LIB_DIR/../../scripts/lib/settings.sh"
VORTAN="$(readlink -f "${1:?usage: test_x.sh path/to/vortan}")"
IM_CONVERT=/usr/bin/convert   # ImageMagick's own, whatever else is on PATH
WORK="$(mktemp -d)"
PIDS=()
# Process groups ended whole at the end: a program with all it started (a compositor and its bus).
PROCESS_GROUPS=()

cleanup() {
  local i group
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do kill "${PIDS[i]}" 2>/dev/null; done
  for group in "${PROCESS_GROUPS[@]}"; do end_process_group "$group"; done
  wait 2>/dev/null
  [ -n "${KEEP_E2E:-}" ] && echo "kept $WORK" || rm -rf "$WORK"
}
trap cleanup EXIT

# Ends every process of the group $1 and waits until none is left: KWin still ending when its
# files are removed hangs, and would stay. One still there after about 5 s is killed.
end_process_group() {
  local kept=() group
  for group in "${PROCESS_GROUPS[@]}"; do [ "$group" = "$1" ] || kept+=("$group"); done
  PROCESS_GROUPS=("${kept[@]}")  # ended, its number may come again for someone else's
  kill -- "-$1" 2>/dev/null || return 0
  wait "$1" 2>/dev/null  # its leader, when this script started it
  for _ in $(seq 100); do group_alive "$1" || return 0; sleep 0.05; done
  kill -KILL -- "-$1" 2>/dev/null
  return 0
}
# Whether a process of the group $1 still runs (an ended one the machine's init has not yet
# collected does not count).
group_alive() { pgrep -g "$1" -r R,S,D,T,t >/dev/null; }

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }

# The session bus the test runs the program with, as E2E_SESSION_BUS says: "none" (the
# default; no bus to reach and no runtime folder named, as on a machine whose session has
# neither, where libdbus could autolaunch a bus) or "private" (a bus of the test's own from
# dbus-run-session, as a desktop session has; the script starts again inside it). The home
# and temporary folders are the test's own, and every process the test starts carries
# E2E_MARK, so that whatever outlives the program can be found.
use_session_bus() {
  if [ "${E2E_SESSION_BUS:-none}" = private ] && [ -z "${E2E_BUS_STARTED:-}" ]; then
    rm -rf "$WORK"
    exec dbus-run-session -- env E2E_BUS_STARTED=1 bash "$0" "$VORTAN"
  fi
  [ "${E2E_SESSION_BUS:-none}" = private ] || unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR
  export HOME="$WORK/home" TMPDIR="$WORK/tmp" E2E_MARK="$WORK"
  mkdir -p "$HOME" "$TMPDIR"
}

# Whether process $1 is process $2 or started from it.
descends_from() {
  local pid=$1
  while [ -n "$pid" ] && [ "$pid" -gt 1 ]; do
    [ "$pid" = "$2" ] && return 0
    pid=$(awk '/^PPid:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
  done
  return 1
}

# The processes the test started that live on outside it ("pid command" lines): a bus and
# the services it started are the test's own with a private bus, which ends with the test.
leftover_processes() {
  local own=$$ environ pid
  [ -n "${E2E_BUS_STARTED:-}" ] && own=$PPID  # dbus-run-session
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    grep -qzx "E2E_MARK=$WORK" "$environ" 2>/dev/null || continue
    descends_from "$pid" "$own" && continue
    echo "$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
  done
}

# Fails unless the program left no process and no file in the home, nor in the folders
# named after $1 (which says which run).
expect_nothing_left() {
  local processes files
  processes=$(leftover_processes)
  [ -z "$processes" ] || fail "$1 left processes running: $processes"
  files=$(find "$HOME" "${@:2}" -mindepth 1 ! -path "${XDG_CONFIG_HOME:-$HOME/.config}" | head -3)
  [ -z "$files" ] || fail "$1 left files: $files"
}

# Xvfb (of depth $3, 24 unless given) on a display it finds free itself, so that scripts
# started at once never share one; its process id lands in XVFB_PID.
start_display() {
  xvfb_start "${1:-800}x${2:-600}x${3:-24}" "$WORK/xvfb.log" || fail "Xvfb did not start"
  PIDS+=("$XVFB_PID")
}

# A desktop worth capturing: a plasma of colours that shows every move, in a window of another program
# covering the screen (a picture set on the root window is gone once its setter exits).
paint_desktop() {
  local size
  size=$(xdpyinfo | awk '/dimensions:/{print $2}')
  "$IM_CONVERT" -seed 7 -size "$size" plasma:fractal -blur 0x12 -auto-level "$WORK/desktop.png"
  show_picture desktop +0+0 "$WORK/desktop.png" -immutable
  wait_screen_still || fail "the desktop was not drawn"
}

# Shows a picture in a window of another program (ImageMagick's viewer), titled $1 and placed
# at $2, and waits for it; its process id lands in SHOWN_PID. A server still busy starting can
# refuse a connection for a moment: the viewer then ends at once, and is started again.
show_picture() {
  local title=$1 geometry=$2 file=$3 attempt
  shift 3
  for attempt in 1 2 3 4 5; do
    display "$@" -title "$title" -geometry "$geometry" "$file" 2>>"$WORK/display.log" &
    SHOWN_PID=$!
    PIDS+=($SHOWN_PID)
    for _ in $(seq 600); do
      xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 && return 0
      kill -0 "$SHOWN_PID" 2>/dev/null || break
      sleep 0.05
    done
    kill -0 "$SHOWN_PID" 2>/dev/null && break
    sleep 0.2
  done
  fail "no $title window: $(tail -2 "$WORK/display.log")"
}

# Starts the program in the background; its exit status lands in $WORK/status.
start_vortan() {
  rm -f "$WORK/status"
  ( "$VORTAN" "$@" >"$WORK/out.log" 2>&1; echo $? >"$WORK/status" ) &
  VORTAN_RUNNER=$!
  PIDS+=($VORTAN_RUNNER)
}

# The program's own process id (start_vortan runs it in a subshell).
program_pid() {
  local pid
  for _ in $(seq 100); do
    pid=$(pgrep -P "$VORTAN_RUNNER" | head -1)
    [ -n "$pid" ] && { echo "$pid"; return 0; }
    sleep 0.05
  done
  return 1
}

# The ids of the root's children that are mapped, sorted.
viewable_windows() {
  xwininfo -root -children | awk '/^ +0x/{print $1}' | while read -r id; do
    xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable' && echo "$id"
  done | sort
}

# Waits until the program has ended (up to $1 seconds); prints its exit status.
wait_exit() {
  local limit=${1:-5}
  for _ in $(seq $((limit * 20))); do
    [ -s "$WORK/status" ] && { cat "$WORK/status"; return 0; }
    sleep 0.05
  done
  echo "running"
}

# Waits for a viewable window with this title; prints its id.
wait_window() {
  local title=$1 limit=${2:-10} id
  for _ in $(seq $((limit * 20))); do
    id=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}

shot() { import -window root "$1" 2>/dev/null; }
# The colour of one pixel of a screenshot, as "r,g,b".
pixel() {
  "$IM_CONVERT" "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}
# Waits (about 5 s) for the screen to show red at ($1, $2): the first frame follows the
# window's first expose. The last colour seen lands in r, g and b, its shot in $WORK/red.png.
wait_for_red_at() {
  for _ in $(seq 50); do
    shot "$WORK/red.png"
    IFS=, read -r r g b <<<"$(pixel "$WORK/red.png" "$1" "$2")"
    [ "$r" -gt 180 ] && [ "$g" -lt 60 ] && [ "$b" -lt 60 ] && return 0
    sleep 0.1
  done
  return 1
}
# Waits (up to about $1 seconds, 5 unless given) until two screenshots in a row are alike,
# the rectangle "X0,Y0 X1,Y1" of $2 (a part that moves all the time) left out: an animation
# or a redraw has finished.
wait_screen_still() {
  local limit=${1:-5} mask=${2:--1,-1 -1,-1} end
  end=$(( ${EPOCHREALTIME/[.,]/} + limit * 1000000 ))
  shot "$WORK/still.png"
  while (( ${EPOCHREALTIME/[.,]/} < end )); do
    mv "$WORK/still.png" "$WORK/still-before.png"
    shot "$WORK/still.png"
    [ "$("$IM_CONVERT" "$WORK/still-before.png" "$WORK/still.png" -fill black -draw "rectangle $mask" \
      -compose difference -composite -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)" = 0 ] && return 0
  done
  return 1
}
# How many pixels differ between two screenshots inside a region WxH+X+Y.
changed_pixels() {
  compare -metric AE -fuzz 6% -extract "$3" "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

# The saver's first frames over the desktop, as a user sees them: the desktop is shown (its
# colours, cell by cell of a coarse grid, still where they were: blocks far out on their
# circles soon shift the fine detail everywhere, and a busy machine may take the shot late),
# then the picture churns round the bottom centre of an 800x600 screen, where the eye starts.
expect_desktop_then_storm() {
  local before=$1 cells=192 bottom
  "$IM_CONVERT" "$before" -scale 16x12! "$WORK/before-cells.png"
  for _ in $(seq 20); do  # the first frame follows the window's first expose
    shot "$WORK/start.png"
    "$IM_CONVERT" "$WORK/start.png" -scale 16x12! "$WORK/start-cells.png"
    cells=$(compare -metric AE -fuzz 12% "$WORK/before-cells.png" "$WORK/start-cells.png" null: 2>&1 | cut -d' ' -f1)
    [ "$cells" -lt 48 ] && break
    sleep 0.1
  done
  [ "$cells" -lt 48 ] || fail "the saver did not open on the desktop ($cells of 192 cells differ)"
  bottom=$(wait_for_pixels "$before" 200x100+300+500 "-gt 10000")
  [ "$bottom" -gt 10000 ] || fail "the bottom centre did not change ($bottom of 20000)"
  pass "storm at the bottom centre ($bottom of 20000 pixels changed there)"
}

# Whether the program of start_vortan has ended.
program_ended() { [ -s "$WORK/status" ]; }

# Presses the key $1 to end the program of start_vortan and expects it to end with status 0
# within $2 seconds; else fails with the message $3. How long it took (ms) lands in ENDED_MS.
key_ends_program() {
  local us
  us=$(press_key_until_ended "$1" "$2" program_ended) || fail "$3 (still running after $2 s)"
  [ "$(cat "$WORK/status")" = 0 ] || fail "$3 (status $(cat "$WORK/status"))"
  ENDED_MS=$((us / 1000))
}

# A key ends the program with status 0 within $1 ms; prints how long it took.
expect_key_ends_within() {
  key_ends_program space 3 "a key did not end the saver with status 0"
  [ "$ENDED_MS" -lt "$1" ] || fail "ending took $ENDED_MS ms"
  echo "$ENDED_MS"
}

# Runs a private copy of the program, of the same name, so that its settings file beside it
# is the test's own; a second call keeps the copy.
use_private_copy() {
  [ "$(dirname "$VORTAN")" = "$WORK/program" ] && return 0
  mkdir -p "$WORK/program"
  cp "$VORTAN" "$WORK/program/"
  VORTAN="$WORK/program/$(basename "$VORTAN")"
}

# Writes the settings file beside the program from "key=value" lines given in UTF-8.
write_settings() { write_settings_file "$(dirname "$VORTAN")/Vortan.ini" "$@"; }
# The settings file beside the program as UTF-8 lines.
ini_text() { settings_text "$(dirname "$VORTAN")/Vortan.ini"; }

# Settings whose music is a short tone WAV, looped; the file ($1, else tone.wav in the work
# folder) lands in $music.
use_looping_tone() {
  music=${1:-$WORK/tone.wav}
  mkdir -p "$(dirname "$music")"
  sox -q -n -r 44100 -c 2 -b 16 "$music" synth 0.3 square 441 vol 0.4 || fail "sox cannot make the WAV"
  write_settings "BGM区分= 2" "BGMﾘﾋﾟｰﾄ= 0" "BGMﾌｧｲﾙ=$music"
}

# Screenshots every $4 seconds (up to $5 of them) until the count of pixels that differ from
# screenshot $1 in region $2 passes the test $3 (such as "-gt 10000"); prints the last count.
wait_for_pixels() {
  local before=$1 region=$2 test=$3 step=${4:-0.25} tries=${5:-20} count=0
  for _ in $(seq "$tries"); do
    sleep "$step"
    shot "$WORK/poll.png"
    count=$(changed_pixels "$before" "$WORK/poll.png" "$region")
    # shellcheck disable=SC2086  # the test is an operator and a number
    [ "$count" $test ] && break
  done
  echo "$count"
}

# A music CD for the CD tests: a disc image of three one-second tones (a .cue and its .bin),
# whose .cue file's path is printed.
make_tone_disc() {
  local disc="$WORK/disc" n
  mkdir -p "$disc"
  for n in 1 2 3; do
    sox -q -n -r 44100 -c 2 -b 16 -e signed -t raw "$disc/$n.raw" synth 1 square $((n * 220)) vol 0.$n
  done
  cat "$disc/1.raw" "$disc/2.raw" "$disc/3.raw" >"$disc/tones.bin"
  printf 'FILE "tones.bin" BINARY\n' >"$disc/tones.cue"
  for n in 1 2 3; do
    printf '  TRACK 0%d AUDIO\n    INDEX 01 00:0%d:00\n' $n $((n - 1)) >>"$disc/tones.cue"
  done
  echo "$disc/tones.cue"
}
