# "/s" covers the screen with the desktop, the storm changes it round the bottom centre,
# and a key ends it promptly and cleanly.
source "$(dirname "$0")/lib.sh"
start_display 800 600
paint_desktop
shot "$WORK/before.png"
start_vortan /s
wait_window Vortan_Main >/dev/null || fail "no saver window"
sleep 0.3
shot "$WORK/start.png"
# The top corners lie beyond the whirl's reach at first: there the saver shows the desktop.
corners=$(( $(changed_pixels "$WORK/before.png" "$WORK/start.png" 40x40+0+0) +
            $(changed_pixels "$WORK/before.png" "$WORK/start.png" 40x40+760+0) ))
[ "$corners" -lt 300 ] || fail "the saver did not open on the desktop ($corners pixels differ)"
# The eye starts at the bottom centre, so that is where the picture churns first.
bottom=$(wait_for_pixels "$WORK/before.png" 200x100+300+500 "-gt 10000")
[ "$bottom" -gt 10000 ] || fail "the bottom centre did not change ($bottom of 20000)"
pass "storm at the bottom centre ($bottom of 20000 pixels changed there)"
start=$(date +%s%N)
xdotool key space
status=$(wait_exit 3)
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$status" = 0 ] || fail "a key did not end the saver with status 0 (got $status)"
[ "$elapsed_ms" -lt 2000 ] || fail "ending took $elapsed_ms ms"
sleep 0.3
[ -z "$(xdotool search --onlyvisible --name '^Vortan_Main$' 2>/dev/null)" ] || fail "window left behind"
pass "key ended the saver in ${elapsed_ms} ms"
