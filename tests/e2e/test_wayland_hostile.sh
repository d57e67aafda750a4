# The Wayland saver when things go wrong around it (a headless sway): a copy on another output
# stopped or killed does not leave its output bare with the keyboard gone; a new mode of the
# saver's output while it runs is covered at its own pixels, not by the old picture stretched;
# a compositor's socket that never answers ends the wait with one line, and the saver comes up
# on X11 instead.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"

# Stripes that show any stretch or crop of the picture across, over colours that show every
# move of the storm.
make_wallpaper "$WORK/plasma.png" 1280x720 5
"$IM_CONVERT" -size 160x720 xc:'#d02020' xc:'#20d020' xc:'#2020d0' xc:'#d0d020' xc:'#d020d0' xc:'#20d0d0' \
  xc:'#f0f0f0' xc:'#202020' +append "$WORK/plasma.png" -compose blend -define compose:args=80 -composite \
  "$WORK/stripes.png"
start_sway 1280x720 "$WORK/stripes.png"
make_wallpaper "$WORK/wall2.png" 640x480 11
add_output 640x480 1280 "$WORK/wall2.png"
copy_pid() { pgrep -P "$(program_pid)" -x vortan | head -1; }

# A stopped copy keeps its surface, but the keyboard comes back to the saver: a key still
# ends it all, the stopped copy too.
start_vortan /s
expect_wallpaper_then_storm "0,0 1280x720" stopped-left >/dev/null
expect_wallpaper_then_storm "1280,0 640x480" stopped-right >/dev/null
copy=$(copy_pid)
[ -n "$copy" ] || fail "no copy on HEADLESS-2"
kill -STOP "$copy"
for _ in $(seq 40); do [ "$(ps -o stat= -p "$copy" | cut -c1)" = T ] && break; sleep 0.05; done
press_key Escape
status=$(wait_exit 3)
[ "$status" = 0 ] || fail "a key did not end the saver while its copy was stopped (got $status)"
for _ in $(seq 60); do kill -0 "$copy" 2>/dev/null || break; sleep 0.05; done
kill -0 "$copy" 2>/dev/null && { kill -KILL "$copy"; fail "the stopped copy outlived the saver"; }
wait_for_wallpaper 640x480 "$WORK/wall2.png" 1280 || fail "HEADLESS-2 still covered after the end"
pass "with its copy stopped, a key still ended the saver and the copy"

# A copy killed (a crash, the out-of-memory killer): the saver ends as a whole, saying why,
# and no output stays covered.
start_vortan /s
expect_wallpaper_then_storm "1280,0 640x480" killed-right >/dev/null
copy=$(copy_pid)
kill -KILL "$copy"
status=$(wait_exit 3)
[ "$status" = 1 ] || fail "the saver went on after its copy was killed (status $status)"
grep -qx "vortan: the saver on HEADLESS-2 was killed (Killed): the saver ends" "$WORK/out.log" ||
  fail "no line said why the saver ended: $(cat "$WORK/out.log")"
wait_for_wallpaper 1280x720 "$WORK/stripes.png" || fail "HEADLESS-1 still covered after the copy was killed"
pass "a copy killed ended the saver with one line"

# New modes while it runs: each time the saver starts over at the new size, on the desktop as
# it then shows. The stripes are tiled from the top left, so that the desktop's top rows are
# the same at any size however late the wallpaper follows the mode; the old picture squeezed
# or spread over the new width would show them narrower or wider. (sway sometimes closes the
# overlay at a new mode, and sometimes only gives it the new size: a few modes meet the latter.)
# How many pixels of region $3 of the output's top-left $1 (WxH) differ from the picture $2
# once the storm churns more than 10000 of them, or after ten seconds.
storm_churned() {
  local churned=0
  for _ in $(seq 40); do
    sleep 0.25
    grim -g "0,0 $1" -t ppm "$WORK/storm.ppm"
    churned=$(changed_pixels "$2" "$WORK/storm.ppm" "$3")
    [ "$churned" -gt 10000 ] && break
  done
  echo "$churned"
}
swaymsg -q output HEADLESS-1 bg "$WORK/stripes.png" tile
"$IM_CONVERT" "$WORK/stripes.png" "$WORK/stripes.ppm"
start_vortan /s
churned=$(storm_churned 1280x720 "$WORK/stripes.ppm" "426x180+427+540")  # under way at the first mode
[ "$churned" -gt 10000 ] || fail "no storm at the first mode ($churned pixels changed)"
saver=$(program_pid)
for mode in 1024x768 1152x648 1280x720; do
  width=${mode%x*} height=$(( ${mode#*x} < 720 ? ${mode#*x} : 720 ))
  "$IM_CONVERT" "$WORK/stripes.png" -crop "${width}x$height+0+0" +repage -scale 16x9! "$WORK/new-cells.png"
  swaymsg -q output HEADLESS-1 mode "$mode"
  cells=144
  for _ in $(seq 30); do
    grim -g "0,0 ${width}x$height" -t ppm "$WORK/after-mode.ppm"
    "$IM_CONVERT" "$WORK/after-mode.ppm" -scale 16x9! "$WORK/after-cells.png"
    cells=$(compare -metric AE -fuzz 12% "$WORK/new-cells.png" "$WORK/after-cells.png" null: 2>&1 | cut -d' ' -f1)
    [ "$cells" -lt 36 ] && break
    sleep 0.1
  done
  cp "$WORK/after-mode.ppm" "${E2E_SHOTS:-$WORK}/wayland-mode-$mode.ppm" 2>/dev/null
  [ "$cells" -lt 36 ] || fail "at $mode the saver does not show the desktop at its size ($cells of 144 cells differ)"
  # ... then the storm, round the new bottom centre.
  "$IM_CONVERT" -size "$mode" tile:"$WORK/stripes.png" "$WORK/tiled.ppm"
  region="$((${mode%x*} / 3))x$((${mode#*x} / 4))+$((${mode%x*} / 3))+$((${mode#*x} * 3 / 4))"
  churned=$(storm_churned "$mode" "$WORK/tiled.ppm" "$region")
  [ "$churned" -gt 10000 ] || fail "no storm at $mode ($churned pixels changed)"
  [ -s "$WORK/status" ] && fail "the saver ended at $mode (status $(cat "$WORK/status"))"
  [ "$(program_pid)" = "$saver" ] || fail "the saver is another process at $mode"
done
grep -q . "$WORK/out.log" && fail "the saver wrote to stderr at a new mode: $(head -3 "$WORK/out.log")"
press_key Escape
[ "$(wait_exit 3)" = 0 ] || fail "a key did not end the saver after the new modes"
pass "new modes while it ran: the saver covered the output at each new size"

# A socket that lets the program in and never answers: one line, then the saver on X11.
silent="$(dirname "$VORTAN")/vortan_silent_socket"
"$silent" "$WORK/silent-wayland" >/dev/null &
PIDS+=($!)
for _ in $(seq 100); do [ -S "$WORK/silent-wayland" ] && break; sleep 0.05; done
[ -S "$WORK/silent-wayland" ] || fail "no silent socket"
start_display 800 600
paint_desktop
shot "$WORK/x-desktop.png"
mkdir -m 700 "$WORK/xdg-root"  # the user's own runtime folder, as a desktop gives it
XDG_RUNTIME_DIR="$WORK/xdg-root" WAYLAND_DISPLAY="$WORK/silent-wayland" start_vortan /s
expect_desktop_then_storm "$WORK/x-desktop.png"
[ "$(cat "$WORK/out.log")" = "vortan: the Wayland compositor at $WORK/silent-wayland did not answer within 3 s" ] ||
  fail "stderr is not the one line: $(cat "$WORK/out.log")"
key_ends_program space 3 "a key did not end the saver on X11"
pass "a silent compositor's socket: one line, and the saver on X11"
