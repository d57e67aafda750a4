# Hostile input: no display, odd music and CD files, a huge picture folder, slow pictures.
# The program ends or goes on as it should, never hangs, aborts or runs away with memory.
source "$(dirname "$0")/lib.sh"
use_private_copy

# No display, or one that is not there: a plain message and status 1 in every role.
for display in unset :7391; do
  for role in /s /c /p "" /a; do
    if [ "$display" = unset ]; then env -u DISPLAY "$VORTAN" $role >"$WORK/out.log" 2>&1; status=$?
    else DISPLAY=$display "$VORTAN" $role >"$WORK/out.log" 2>&1; status=$?; fi
    [ "$status" = 1 ] || fail "no display ($display) gave status $status for '$role'"
    grep -q '^vortan: cannot open display' "$WORK/out.log" || fail "no message without a display: $(cat "$WORK/out.log")"
  done
  [ "$display" = unset ] || grep -qF ':7391' "$WORK/out.log" || fail "the message does not name the display"
done
pass "without a display every role says so and ends with status 1"
