# The idle start on GNOME against a stand-in for the shell's idle monitor and the session
# manager on a bus of our own (the saver on Xvfb): an inhibitor holds the saver back, the
# user's return and the next idle spell start it again, the shell's or the bus's end ends it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/idle_lib.sh"

start_x_idle_session
fake="$(dirname "$0")/fake_idle_monitor.py"

# A session bus of our own.
start_bus() {
  rm -f "$WORK/bus"
  dbus-daemon --session --nofork --address="unix:path=$WORK/bus" >"$WORK/bus.log" 2>&1 &
  BUS=$!
  PIDS+=($BUS)
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/bus"
  for _ in $(seq 200); do [ -S "$WORK/bus" ] && return 0; sleep 0.05; done
  fail "no session bus: $(cat "$WORK/bus.log")"
}

# The stand-in, with the arguments given; waits until it answers.
start_monitor() {
  /usr/bin/python3 "$fake" "$@" >"$WORK/fake.log" 2>&1 &
  MONITOR=$!
  PIDS+=($MONITOR)
  for _ in $(seq 200); do control Calls >/dev/null 2>&1 && return 0; sleep 0.05; done
  fail "the stand-in did not start: $(cat "$WORK/fake.log")"
}
control() {
  gdbus call --session --dest org.gnome.Mutter.IdleMonitor --object-path /org/gnome/Mutter/IdleMonitor/Core \
    --method "org.vortan.TestControl.$1" "${@:2}"
}
# Waits until the program's calls to the stand-in match the pattern $1 (up to 10 s).
wait_for_calls() {
  for _ in $(seq 200); do control Calls | grep -Eq "$1" && return 0; sleep 0.05; done
  fail "the watcher never asked $1: $(control Calls)"
}

expect_storm() {
  local count
  count=$(wait_for_pixels "$WORK/desktop.png" 200x100+300+500 "-gt 10000" 0.25 40)
  [ "$count" -gt 10000 ] || fail "$1: no storm over the desktop ($count of 20000 pixels changed)"
}

start_bus
start_monitor --inhibited
start_watcher --idle 1
# The idle watch fired, the inhibitor was asked and found, the return is watched: no saver.
wait_for_calls "'AddIdleWatch 1000', 'IsInhibited', 'AddUserActiveWatch'"
# A saver would follow at once: three seconds and more without one.
expect_no_saver_for 30 "the saver started while a video inhibited idleness"
grep -q "org.gnome.Mutter.IdleMonitor" "$WORK/out.log" || fail "the watcher did not tell its source: $(cat "$WORK/out.log")"
pass "idle, but inhibited: no saver ($(head -1 "$WORK/out.log"))"

control SetInhibited false >/dev/null
wait_for_saver
expect_storm first
control Calls | grep -q "'GetIdletime', 'AddIdleWatch [0-9]*'" || fail "the count did not start anew: $(control Calls)"
pass "the inhibitor gone, the saver started after the time asked anew"

first=$SAVER
control Input >/dev/null
xdotool key space
wait_gone "$first" 5 || fail "a key did not end the saver"
wait_for_saver
[ "$SAVER" != "$first" ] || fail "the same saver still runs"
expect_storm again
pass "the user's return ended it; the next idle spell started it again"

control Input >/dev/null
xdotool key space
wait_gone "$SAVER" 5 || fail "a key did not end the second saver"
control Quit >/dev/null
[ "$(wait_exit 10)" = 0 ] || fail "the watcher did not end with the shell (status $(cat "$WORK/status" 2>/dev/null)): $(tail -3 "$WORK/out.log")"
expect_nothing_left
pass "the shell's end ended the watcher with status 0; nothing left"

start_monitor
start_watcher --idle 60
wait_for_calls "'AddIdleWatch 60000'"
kill "$BUS"
[ "$(wait_exit 10)" = 0 ] || fail "the watcher did not end with the bus (status $(cat "$WORK/status" 2>/dev/null)): $(tail -3 "$WORK/out.log")"
expect_nothing_left
pass "the session bus's end ended the watcher with status 0"
