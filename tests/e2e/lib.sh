# Shared steps of the end-to-end tests: a virtual display of our own, a desktop to capture,
# the program started and watched, pixels read off the screen.
set -u
VORTAN="$(readlink -f "${1:?usage: test_x.sh path/to/vortan}")"
IM_CONVERT=/usr/bin/convert   # ImageMagick's own, whatever else is on PATH
WORK="$(mktemp -d)"
PIDS=()

cleanup() {
  local i
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do kill "${PIDS[i]}" 2>/dev/null; done
  wait 2>/dev/null
  [ -n "${KEEP_E2E:-}" ] && echo "kept $WORK" || rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }

# Xvfb (of depth $3, 24 unless given) on a display it finds free itself, so that scripts
# started at once never share one; its process id lands in XVFB_PID.
start_display() {
  local width=${1:-800} height=${2:-600} depth=${3:-24} n=""
  # -noreset: a client connecting while the server resets after its last client left (the
  # readiness probe below) would be dropped.
  Xvfb -displayfd 3 -noreset -screen 0 "${width}x${height}x${depth}" -nolisten tcp \
    3>"$WORK/display-number" >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  PIDS+=($!)
  for _ in $(seq 200); do
    n=$(cat "$WORK/display-number" 2>/dev/null)
    [ -n "$n" ] && break
    sleep 0.05
  done
  [ -n "$n" ] || fail "Xvfb did not start: $(tail -3 "$WORK/xvfb.log")"
  export DISPLAY=":$n"
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.05; done
  fail "Xvfb did not start"
}

# A desktop worth capturing: a plasma of colours that shows every move, in a window of another program
# covering the screen (a picture set on the root window is gone once its setter exits).
paint_desktop() {
  local size
  size=$(xdpyinfo | awk '/dimensions:/{print $2}')
  "$IM_CONVERT" -seed 7 -size "$size" plasma:fractal -blur 0x12 -auto-level "$WORK/desktop.png"
  show_picture desktop +0+0 "$WORK/desktop.png" -immutable
  sleep 0.5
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

# A key ends the program with status 0 within $1 ms; prints how long it took.
expect_key_ends_within() {
  local limit=$1 start status elapsed_ms
  start=$(date +%s%N)
  xdotool key space
  status=$(wait_exit 3)
  elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
  [ "$status" = 0 ] || fail "a key did not end the saver with status 0 (got $status)"
  [ "$elapsed_ms" -lt "$limit" ] || fail "ending took $elapsed_ms ms"
  echo "$elapsed_ms"
}

# Runs a private copy of the program, so that its settings file beside it is the test's own.
use_private_copy() {
  mkdir -p "$WORK/program"
  cp "$VORTAN" "$WORK/program/vortan"
  VORTAN="$WORK/program/vortan"
}

# Writes the settings file beside the program from "key=value" lines given in UTF-8.
write_settings() {
  { printf '[Section]\r\n'; for line in "$@"; do printf '%s\r\n' "$line"; done; } |
    iconv -f UTF-8 -t CP932 >"$(dirname "$VORTAN")/Vortan.ini"
}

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
