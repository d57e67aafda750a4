# Vortan.scr "/s" over a Wine desktop window: it opens on the desktop, the picture churns
# round the bottom centre, and a key ends it within a second with status 0.
source "$(dirname "$0")/lib.sh"
start_helper desktop
wait_window desktop >/dev/null || fail "no desktop window"
sleep 0.3
shot "$WORK/before.png"
start_vortan /s
wait_window Vortan_Main >/dev/null || fail "no saver window"
# At once: large blocks far out on their circles reach the corners within a few frames.
shot "$WORK/start.png"
corners=$(( $(changed_pixels "$WORK/before.png" "$WORK/start.png" 40x40+0+0) +
            $(changed_pixels "$WORK/before.png" "$WORK/start.png" 40x40+760+0) ))
[ "$corners" -lt 300 ] || fail "the saver did not open on the desktop ($corners pixels differ)"
bottom=$(wait_for_pixels "$WORK/before.png" 200x100+300+500 "-gt 10000")
[ "$bottom" -gt 10000 ] || fail "the bottom centre did not change ($bottom of 20000)"
cp "$WORK/poll.png" "${E2E_SHOTS:-$WORK}/wine_saver.png" 2>/dev/null
pass "storm at the bottom centre ($bottom of 20000 pixels changed there)"
start=$(date +%s%N)
xdotool key space
status=$(wait_exit 3)
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$status" = 0 ] || fail "a key did not end the saver with status 0 (got $status)"
[ "$elapsed_ms" -lt 1000 ] || fail "ending took $elapsed_ms ms"
pass "key ended the saver in ${elapsed_ms} ms"
