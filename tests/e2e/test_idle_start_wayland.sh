# The idle start on a headless sway 1.7 (KDE's idle protocol alone): no saver while a window
# inhibits idleness, then "--idle 1" starts it, a key ends it, the next idle spell starts it
# again, a second watcher ends at once, the compositor's end ends the watcher and its saver.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
source "$(dirname "$0")/idle_lib.sh"

inhibitor="$(dirname "$VORTAN")/vortan_wayland_inhibitor"
use_private_copy
make_wallpaper "$WORK/wall.png" 1280x720
start_sway 1280x720 "$WORK/wall.png"
# The user's own runtime folder for the watcher's lock (sway's belongs to its own uid here):
# the compositor's socket is then named by its path.
use_runtime_folder
export WAYLAND_DISPLAY="$WORK/xdg/wayland-1"
unset DBUS_SESSION_BUS_ADDRESS
wayland_shot "$WORK/desktop.ppm"

# The storm churns round the bottom centre of the wallpaper: the saver is up and drawing.
expect_storm() {
  local region=426x180+426+540 count=0
  for _ in $(seq 60); do
    sleep 0.25
    wayland_shot "$WORK/poll.ppm"
    count=$(changed_pixels "$WORK/desktop.ppm" "$WORK/poll.ppm" "$region")
    [ "$count" -gt 38000 ] && break
  done
  [ "$count" -gt 38000 ] || fail "$1: no storm over the wallpaper ($count of 76680 pixels changed)"
  cp "$WORK/poll.ppm" "${E2E_SHOTS:-$WORK}/idle-wayland-$1.ppm" 2>/dev/null
}

# A playing video's idle inhibitor, there before the watcher: no saver while it plays.
expect_inhibited_then_saver "$inhibitor" org_kde_kwin_idle
expect_storm first
pass "no saver while a window inhibited idleness; once it closed, the saver ($(head -1 "$WORK/out.log"))"

first=$SAVER
press_key Escape
wait_gone "$first" 5 || fail "a key did not end the saver"
wait_for_wallpaper 1280x720 "$WORK/wall.png" || fail "the saver's overlay stayed"
process_gone "$WATCHER" && fail "the watcher ended with the saver: $(cat "$WORK/out.log")"
pass "a key ended the saver; the watcher stays"

wait_for_saver
[ "$SAVER" != "$first" ] || fail "the same saver still runs"
expect_storm again
pass "the next idle spell started it again"

"$VORTAN" --idle 1 >"$WORK/second.log" 2>&1 || fail "a second watcher failed: $(cat "$WORK/second.log")"
grep -q "runs already" "$WORK/second.log" || fail "a second watcher did not say one runs: $(cat "$WORK/second.log")"
process_gone "$SAVER" && fail "the second watcher ended the saver"
pass "a second watcher in the session ended at once: $(cat "$WORK/second.log")"

# The session's end while the saver runs: the compositor goes, and with it both.
kill "${PIDS[0]}"
[ "$(wait_exit 10)" = 0 ] || fail "the watcher did not end with the compositor (status $(cat "$WORK/status" 2>/dev/null)): $(tail -3 "$WORK/out.log")"
wait_gone "$SAVER" 5 || fail "the saver outlived the compositor"
expect_nothing_left
pass "the compositor's end ended the watcher (status 0) and its saver; nothing left"
