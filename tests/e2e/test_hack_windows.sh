# Hack mode: drawing inside another program's window, given by --window-id or by
# XSCREENSAVER_WINDOW with --root, two copies at once; no window of its own, input ends
# nothing, a window smaller than the screen (a preview pane) plays no music, SIGTERM ends it
# at once by the signal.
source "$(dirname "$0")/lib.sh"
start_display 640 480
use_private_copy
use_looping_tone
export SDL_AUDIODRIVER=disk

# Two windows of another program, each showing a picture of its own.
show_host() {
  local name=$1 geometry=$2 seed=$3
  "$IM_CONVERT" -seed "$seed" -size 240x180 plasma:fractal -blur 0x8 -auto-level "$WORK/$name.png"
  show_picture "$name" "$geometry" "$WORK/$name.png" -immutable
}
paint_desktop
show_host host1 240x180+20+20 3
show_host host2 240x180+360+260 5
host1=$(wait_window host1) || fail "no first host window"
host2=$(wait_window host2) || fail "no second host window"
# The inside of a window (its border left out) as WxH+X+Y.
region_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2}
    /Height:/{h=$2} /Border width:/{b=$3} END{print w "x" h "+" x + b "+" y + b}'
}
wait_screen_still || fail "the windows did not settle in their places"
region1=$(region_of "$host1")
region2=$(region_of "$host2")
before_windows=$(viewable_windows)
shot "$WORK/before.png"

# Each copy runs in a subshell of its own that keeps its exit status.
declare -A RUNNER
start_copy() {
  local name=$1
  shift
  ( SDL_DISKAUDIOFILE="$WORK/$name.raw" "$@" >"$WORK/$name.log" 2>&1; echo $? >"$WORK/$name.status" ) &
  RUNNER[$name]=$!
  PIDS+=($!)
}
# Waits up to $2 seconds for the copy $1 to end; prints its status, or "running".
copy_status() {
  local tries=$(($2 * 20))
  until [ -s "$WORK/$1.status" ]; do
    [ "$tries" -le 0 ] && { echo running; return; }
    tries=$((tries - 1))
    sleep 0.05
  done
  cat "$WORK/$1.status"
}
start_copy by_id "$VORTAN" --window-id "$host1"
XSCREENSAVER_WINDOW=$(printf '0x%x' "$host2") start_copy by_variable "$VORTAN" --root
count=$(wait_for_pixels "$WORK/before.png" "$region1" "-gt 4000")
[ "$count" -gt 4000 ] || fail "no storm in the window given by --window-id ($count pixels changed)"
count=$(wait_for_pixels "$WORK/before.png" "$region2" "-gt 4000")
[ "$count" -gt 4000 ] || fail "no storm in the window of XSCREENSAVER_WINDOW ($count pixels changed)"
shot "$WORK/during.png"
outside=$(( $(changed_pixels "$WORK/before.png" "$WORK/during.png" 640x480+0+0) -
            $(changed_pixels "$WORK/before.png" "$WORK/during.png" "$region1") -
            $(changed_pixels "$WORK/before.png" "$WORK/during.png" "$region2") ))
[ "$outside" -eq 0 ] || fail "$outside pixels changed outside the two windows"
[ "$(viewable_windows)" = "$before_windows" ] || fail "a copy made a window of its own"
pass "two copies churn inside their windows only, with no window of their own"

# Keys that the host program ("display") takes for no command of its own.
xdotool mousemove 100 100 sleep 0.2 key Shift_L sleep 0.2 mousemove 400 300 sleep 0.2 key Control_L
sleep 0.5
for name in by_id by_variable; do [ "$(copy_status "$name" 0)" = running ] || fail "input ended the copy $name"; done
pass "keys and moves end nothing"

# A resized window: the copy starts over at the new size, still inside the window.
xdotool windowsize "$host1" 200 150
sleep 1
region1=$(region_of "$host1")
shot "$WORK/resized.png"
count=$(wait_for_pixels "$WORK/resized.png" "$region1" "-gt 2000")
[ "$count" -gt 2000 ] || fail "no storm in the resized window ($count pixels changed)"
[ "$(copy_status by_id 0)" = running ] || fail "the copy ended when its window was resized"
[ "$(viewable_windows)" = "$before_windows" ] || fail "the copy made a window of its own after the resize"
pass "a resized window keeps its copy, drawing inside it"

for name in by_id by_variable; do
  [ -s "$WORK/$name.raw" ] && fail "the copy $name in a window smaller than the screen played music"
  pid=$(pgrep -P "${RUNNER[$name]}") || fail "the copy $name is not running"
  kill -TERM "$pid"
  [ "$(copy_status "$name" 1)" = $((128 + 15)) ] || fail "SIGTERM did not end the copy $name within a second by the signal"
done
pass "small windows play no music; SIGTERM ends each copy at once by the signal"
