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
sleep 2
shot "$WORK/storm.png"
storm=$(changed_pixels "$WORK/before.png" "$WORK/storm.png" 320x240+0+0)
[ "$storm" -gt 20000 ] || fail "no storm ($storm pixels changed)"
# The eye reaches the top after 240 passes; the reveal then turns for about ten seconds
# (longer on a busy machine).
clean=0
for _ in $(seq 300); do
  sleep 0.2
  shot "$WORK/reveal.png"
  left=$(changed_pixels "$WORK/before.png" "$WORK/reveal.png" 320x240+0+0)
  [ "$left" -lt 300 ] && { clean=1; break; }
done
[ "$clean" = 1 ] || fail "the desktop was not revealed again ($left pixels still differ)"
pass "the desktop came back after the storm"
sleep 2.5
shot "$WORK/again.png"
again=$(changed_pixels "$WORK/before.png" "$WORK/again.png" 320x240+0+0)
[ "$again" -gt 2000 ] || fail "no new storm after the pause ($again)"
pass "a new storm started"
xdotool key space
[ "$(wait_exit 3)" = 0 ] || fail "the saver did not end"
