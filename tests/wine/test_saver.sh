# Vortan.scr "/s" over a Wine desktop window: it opens on the desktop, the picture churns
# round the bottom centre, and a key ends it within a second with status 0.
source "$(dirname "$0")/lib.sh"
start_helper desktop
wait_window desktop >/dev/null || fail "no desktop window"
sleep 0.3
shot "$WORK/before.png"
start_vortan /s
wait_window Vortan_Main >/dev/null || fail "no saver window"
# Blocks far out on their circles soon reach everywhere and shift the fine pattern, and a busy
# machine may take the shot late: the desktop counts as shown while its colours, cell by cell
# of a coarse grid, are still where they were.
shot "$WORK/start.png"
for name in before start; do "$IM_CONVERT" "$WORK/$name.png" -scale 16x12! "$WORK/$name-cells.png"; done
cells=$(compare -metric AE -fuzz 12% "$WORK/before-cells.png" "$WORK/start-cells.png" null: 2>&1 | cut -d' ' -f1)
[ "$cells" -lt 48 ] || fail "the saver did not open on the desktop ($cells of 192 cells differ)"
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
