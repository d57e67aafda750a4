# Hack mode inside another program's window: the storm churns there and nowhere else, the
# program makes no window of its own, and a key or a click ends nothing.
source "$(dirname "$0")/lib.sh"
start_display 640 480
paint_desktop
"$IM_CONVERT" -seed 11 -size 240x160 plasma:fractal -auto-level "$WORK/host.png"
show_picture host 240x160+200+150 "$WORK/host.png" -immutable
host=$(wait_window host) || fail "no host window"
wait_screen_still || fail "the host window was not drawn"

viewable_windows >"$WORK/windows-before"
shot "$WORK/before.png"
start_vortan -window-id "$host"
inside=$(wait_for_pixels "$WORK/before.png" 200x140+210+160 "-gt 2000")
[ "$inside" -gt 2000 ] || fail "the storm did not churn inside the window ($inside pixels changed)"
pass "storm inside the given window ($inside pixels changed)"

shot "$WORK/after.png"
# The window's own place, with a border: what lies beyond must be as it was.
read -r x y w h < <(xwininfo -id "$host" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
  /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x - 3, y - 3, w + 6, h + 6 }')
outside=0
for region in 640x${y}+0+0 640x$((480 - y - h))+0+$((y + h)) ${x}x${h}+0+${y} $((640 - x - w))x${h}+$((x + w))+${y}; do
  outside=$((outside + $(changed_pixels "$WORK/before.png" "$WORK/after.png" "$region")))
done
[ "$outside" -lt 50 ] || fail "pixels outside the window changed ($outside)"
viewable_windows >"$WORK/windows-after"
cmp -s "$WORK/windows-before" "$WORK/windows-after" || fail "a top-level window appeared"
pass "nothing outside it changed and no window of its own"

xdotool mousemove 300 220 key Shift_L click 1
sleep 0.5
[ "$(wait_exit 0)" = running ] || fail "input ended hack mode"
pass "a click and keys end nothing"
