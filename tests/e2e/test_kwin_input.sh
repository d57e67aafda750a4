# The saver on KWin (a virtual session) ended by a keyboard and a pointer that are there
# before it starts (KWin's fake input: one device of both kinds), as a Plasma user's are: a
# key, a click, a move in both directions from the first position; a horizontal move keeps it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"

make_kde_session
start_kwin 1 1024x576
start_test_devices desk

# Starts "/s" in the session, as its user, and waits until the saver's surface has the keyboard
# (the compositor's events are written down: KWin offers no wlroots screen copy to look at the
# output with).
start_saver() {
  rm -f "$WORK/status"
  ( as_kde env WAYLAND_DEBUG=1 "$VORTAN" /s >"$WORK/out.log" 2>&1; echo $? >"$WORK/status" ) &
  VORTAN_RUNNER=$!
  PIDS+=($VORTAN_RUNNER)
  for _ in $(seq 100); do grep -q 'wl_keyboard@[0-9]*\.enter(' "$WORK/out.log" && return 0; sleep 0.05; done
  fail "the saver's surface never got the keyboard there was before it started"
}
expect_ended_by() {
  local status
  status=$(wait_exit 3)
  [ "$status" = 0 ] || fail "$1 did not end the saver with status 0 (got $status)"
}

start_saver
devices_do desk key Escape
expect_ended_by "a key of the keyboard there before the start"
pass "a key of the keyboard there before the start ends it"

start_saver
devices_do desk click
expect_ended_by "a click of the pointer there before the start"
pass "a click of the pointer there before the start ends it"

start_saver
devices_do desk move 40 0
devices_do desk move -20 0
[ "$(wait_exit 0)" = running ] || fail "a horizontal move ended the saver"
devices_do desk move 0 30
expect_ended_by "a move in both directions from the first position"
pass "a horizontal move keeps it running, one in both directions ends it"
