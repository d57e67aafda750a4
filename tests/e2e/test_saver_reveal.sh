# At the top the storm ends: the clean desktop is revealed again by a turning line, and after
# a pause a new storm starts at the bottom (a small screen and the fastest climb keep it short).
source "$(dirname "$0")/lib.sh"
start_display 320 240
paint_desktop
use_private_copy
write_settings "北上する速さ= 100"
shot "$WORK/before.png"
start_vortan /s
wait_window Vortan_Main >/dev/null || fail "no saver window"
storm=$(wait_for_pixels "$WORK/before.png" 320x240+0+0 "-gt 5000")
[ "$storm" -gt 5000 ] || fail "no storm ($storm pixels changed)"
# The eye reaches the top after 240 passes; the reveal then turns for about ten seconds
# (longer on a busy machine).
left=$(wait_for_pixels "$WORK/before.png" 320x240+0+0 "-lt 300" 0.2 300)
[ "$left" -lt 300 ] || fail "the desktop was not revealed again ($left pixels still differ)"
pass "the desktop came back after the storm"
again=$(wait_for_pixels "$WORK/before.png" 320x240+0+0 "-gt 2000" 0.25 40)
[ "$again" -gt 2000 ] || fail "no new storm after the pause ($again)"
pass "a new storm started"
key_ends_program space 3 "the saver did not end"
