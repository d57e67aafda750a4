# The idle start on a headless KWin, which offers ext-idle-notify-v1 (taken over KDE's older
# protocol): no saver while a window inhibits idleness, the saver once it closes, a key of the
# keyboard there before the watcher ends it, the next idle spell starts it again, and the
# compositor's end ends the watcher.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
source "$(dirname "$0")/idle_lib.sh"

inhibitor="$(dirname "$VORTAN")/vortan_wayland_inhibitor"
use_private_copy
make_kde_session
start_kwin 1 1280x720
start_test_devices desk
use_runtime_folder
export WAYLAND_DISPLAY="$KDE/xdg/kwin-1"
unset DISPLAY DBUS_SESSION_BUS_ADDRESS
expect_inhibited_then_saver "$inhibitor" ext-idle-notify-v1
pass "no saver while a window inhibited idleness; once it closed, the saver ($(head -1 "$WORK/out.log"))"

first=$SAVER
press_until_ended "$SAVER" devices_do desk key 1 || fail "a key did not end the saver"
process_gone "$WATCHER" && fail "the watcher ended with the saver: $(cat "$WORK/out.log")"
pass "a key ended the saver; the watcher stays"

wait_for_saver
[ "$SAVER" != "$first" ] || fail "the same saver still runs"
pass "the next idle spell started it again"

stop_kwin
[ "$(wait_exit 10)" = 0 ] || fail "the watcher did not end with the compositor (status $(cat "$WORK/status" 2>/dev/null)): $(tail -3 "$WORK/out.log")"
wait_gone "$SAVER" 5 || fail "the saver outlived the compositor"
expect_nothing_left
pass "the compositor's end ended the watcher (status 0) and its saver; nothing left"
