# The Wine harness itself: a program that crashes ends with a failure status at once, never
# with 0 from Wine's debugger and never held up by a crash dialog.
source "$(dirname "$0")/lib.sh"
for _ in 1 2 3; do
  status=$(timeout 20 wine "$HELPER" crash </dev/null >/dev/null 2>&1; echo $?)
  [ "$status" != 0 ] && [ "$status" != 124 ] || fail "a crash ended with status $status"
done
pass "a crash fails (status $status)"
