# The saver on a Wayland session (a headless sway): "/s" covers the output with the storm
# over the captured wallpaper, a key from a virtual keyboard ends it with status 0, every
# output gets its own storm, swayidle starts it; and the dialog keeps its skin on X11.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"

make_wallpaper "$WORK/wall.png" 1280x720
start_sway 1280x720 "$WORK/wall.png"

# The saver has gone from every output: each shows its wallpaper again.
expect_wallpaper_back() {
  wait_for_wallpaper 1280x720 "$WORK/wall.png" || fail "the saver's surface stayed on HEADLESS-1"
  [ -z "${1:-}" ] || wait_for_wallpaper "$1" "$2" "$3" || fail "a saver's surface stayed on HEADLESS-2"
}

# "/s": the whole output, the storm, and a key's end.
start_vortan /s
expect_wallpaper_then_storm "0,0 1280x720" one
grep -q . "$WORK/out.log" && fail "the saver wrote to stderr: $(head -3 "$WORK/out.log")"
press_key Escape
status=$(wait_exit 3)
[ "$status" = 0 ] || fail "a key did not end the saver with status 0 (got $status)"
expect_wallpaper_back
pass "a key from a virtual keyboard ended it with status 0"

# A second start beside a running saver ends at once, as on X11.
start_vortan /s
expect_wallpaper_then_storm "0,0 1280x720" first >/dev/null
"$VORTAN" /s >"$WORK/second.log" 2>&1 || fail "the second start failed"
[ -s "$WORK/status" ] && fail "the first saver ended"
press_key Escape
[ "$(wait_exit 3)" = 0 ] || fail "the first saver did not end"
pass "a second start beside the saver ended at once"

# The pointer: "/s" ends on a move that changes both coordinates; with no role, moves keep
# it running and a click ends it.
pointer="$(dirname "$VORTAN")/vortan_wayland_pointer"
start_vortan /s
expect_wallpaper_then_storm "0,0 1280x720" moved >/dev/null
"$pointer" move 7 5 3 || fail "no virtual pointer"
status=$(wait_exit 3)
[ "$status" = 0 ] || fail "a move did not end the saver with status 0 (got $status)"
start_vortan
expect_wallpaper_then_storm "0,0 1280x720" clicked >/dev/null
"$pointer" move 7 5 3
sleep 0.3
[ -s "$WORK/status" ] && fail "a move ended the saver started without a role"
"$pointer" click
status=$(wait_exit 3)
[ "$status" = 0 ] || fail "a click did not end the saver with status 0 (got $status)"
pass "a move ends \"/s\"; without a role moves do not, a click does"

# Two outputs: each churns round its own bottom centre; one key ends both.
make_wallpaper "$WORK/wall2.png" 800x600 11
add_output 800x600 1280 "$WORK/wall2.png"
start_vortan /s
expect_wallpaper_then_storm "0,0 1280x720" left
expect_wallpaper_then_storm "1280,0 800x600" right
# An output plugged in while it runs gets its own copy (test_wayland_outputs.sh takes some away).
copies() { pgrep -P "$(program_pid)" -c -x vortan; }
[ "$(copies)" = 1 ] || fail "not one copy for HEADLESS-2 but $(copies)"
swaymsg -q create_output || fail "no third output"
for _ in $(seq 60); do [ "$(copies)" = 2 ] && break; sleep 0.05; done
[ "$(copies)" = 2 ] || fail "no copy for the output plugged in while it ran"
pass "an output plugged in while it ran got its own copy"
press_key Escape
status=$(wait_exit 3)
[ "$status" = 0 ] || fail "a key did not end the saver on two outputs (got $status)"
expect_wallpaper_back 800x600 "$WORK/wall2.png" 1280  # the third has no wallpaper to tell
pass "one key ended the saver on all outputs"

# At scale 2 the overlay is drawn at the output's own pixels: the wallpaper stays sharp where
# it was, the storm churns the same bottom centre.
swaymsg -q output HEADLESS-1 scale 2
wait_for_wallpaper 1280x720 "$WORK/wall.png" 0 2 || fail "no wallpaper at scale 2"
start_vortan /s
expect_wallpaper_then_storm "0,0 640x360" scaled 2
press_key Escape
[ "$(wait_exit 3)" = 0 ] || fail "a key did not end the saver at scale 2"
swaymsg -q output HEADLESS-1 scale 1

# swayidle starts it at the timeout; the key ends it and swayidle's resume follows.
swayidle -w timeout 1 "$VORTAN /s; echo \$? >$WORK/status" resume "touch $WORK/resumed" >"$WORK/swayidle.log" 2>&1 &
swayidle_pid=$!
PIDS+=($swayidle_pid)
rm -f "$WORK/status"
expect_wallpaper_then_storm "0,0 1280x720" idle
press_key Escape
status=$(wait_exit 3)
[ "$status" = 0 ] || fail "the saver swayidle started did not end with status 0 (got $status)"
for _ in $(seq 40); do [ -e "$WORK/resumed" ] && break; sleep 0.05; done
[ -e "$WORK/resumed" ] || fail "swayidle's resume did not run"
kill "$swayidle_pid"  # before the next idle second starts another saver
pass "swayidle started it; a key ended it and swayidle resumed"

# The dialog on the Wayland session goes to X11 (Xwayland on a desktop, an Xvfb here) with its
# skin, though Qt's Wayland plugin is at hand.
start_display 1280 1024
# A runtime folder of the user's own, as a desktop gives it; the compositor's socket by path.
mkdir -m 700 "$WORK/xdg-root"
export XDG_RUNTIME_DIR="$WORK/xdg-root" WAYLAND_DISPLAY="$WORK/xdg/wayland-1"
source "$(dirname "$0")/dialog_lib.sh"
open_dialog
read -r x y w h < <(window_place "$DIALOG")
shot "$WORK/dialog.png"
cp "$WORK/dialog.png" "${E2E_SHOTS:-$WORK}/wayland-dialog.png" 2>/dev/null
[ "$(pixel "$WORK/dialog.png" $((x + 4 + 6)) $((y + 23 + 500)))" != "$(pixel "$WORK/dialog.png" $((x + 4 + 40)) $((y + 23 + 30)))" ] ||
  fail "the dialog's client area looks flat"
kill "$DIALOG_PID"
grep -q . "$WORK/dialog.log" && fail "the dialog wrote to stderr: $(head -3 "$WORK/dialog.log")"
pass "the dialog opens on X11 with its skin"
