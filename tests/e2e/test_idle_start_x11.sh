# The idle start on X11 without a daemon (Xvfb's screen-saver extension): a player resetting
# the screen saver keeps the saver back, an upgrade of the program file meanwhile is no matter,
# a key ends the saver, the next idle spell starts it again, the display's end ends the watcher.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/idle_lib.sh"

start_x_idle_session
unset DBUS_SESSION_BUS_ADDRESS

expect_storm() {
  local count
  count=$(wait_for_pixels "$WORK/desktop.png" 200x100+300+500 "-gt 10000" 0.25 40)
  [ "$count" -gt 10000 ] || fail "$1: no storm over the desktop ($count of 20000 pixels changed)"
  cp "$WORK/poll.png" "${E2E_SHOTS:-$WORK}/idle-x11-$1.png" 2>/dev/null
}

# A player's heartbeat: the server's screen saver reset five times a second.
( while :; do xset s reset; sleep 0.2; done ) &
player=$!
PIDS+=($player)
start_watcher --idle 3
# An upgrade puts a new program file in the old one's place while the watcher runs.
cp "$VORTAN" "$VORTAN.new" && mv "$VORTAN.new" "$VORTAN"
# Twice the time asked, and more, while the player plays.
expect_no_saver_for 60 "the saver started while the player kept the screen saver back"
grep -q "MIT-SCREEN-SAVER" "$WORK/out.log" || fail "the watcher did not tell its source: $(cat "$WORK/out.log")"
kill "$player"
wait_for_saver
expect_storm first
pass "no saver while a player reset the screen saver; three seconds after it stopped, the saver (from the upgraded file)"

first=$SAVER
xdotool key space
wait_gone "$first" 5 || fail "a key did not end the saver"
process_gone "$WATCHER" && fail "the watcher ended with the saver: $(cat "$WORK/out.log")"
wait_for_saver
[ "$SAVER" != "$first" ] || fail "the same saver still runs"
expect_storm again
pass "a key ended it, the watcher stayed, the next idle spell started it again"

kill "$XVFB_PID"
[ "$(wait_exit 10)" = 0 ] || fail "the watcher did not end with the display (status $(cat "$WORK/status" 2>/dev/null)): $(tail -3 "$WORK/out.log")"
wait_gone "$SAVER" 5 || fail "the saver outlived the display"
expect_nothing_left
pass "the display's end ended the watcher (status 0) and its saver; nothing left"
