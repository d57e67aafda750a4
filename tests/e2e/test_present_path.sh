# What the X server shows of the saver's window is what the program drew: fills, block
# copies within the window (done by the server), reads of the screen and pumps, in one mix.
source "$(dirname "$0")/lib.sh"
check="$(dirname "$VORTAN")/vortan_present_check"
[ -x "$check" ] || fail "no $check beside the program"
start_display 320 240
paint_desktop
"$check" "$WORK/expected.ppm" >"$WORK/check.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 200); do grep -q drawn "$WORK/check.log" 2>/dev/null && break; sleep 0.05; done
grep -q drawn "$WORK/check.log" || fail "the check did not finish drawing"
# The last frame reaches the server a moment after the check says it drew it.
for _ in $(seq 20); do
  shot "$WORK/shown.png"
  differ=$(compare -metric AE "$WORK/expected.ppm" "$WORK/shown.png" null: 2>&1 | cut -d' ' -f1)
  [ "$differ" = 0 ] && break
  sleep 0.1
done
[ "$differ" = 0 ] || fail "$differ pixels on the screen differ from what was drawn"
pass "the screen shows exactly what was drawn"
