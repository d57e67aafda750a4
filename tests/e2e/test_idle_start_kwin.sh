# The idle start on a headless KWin, which offers ext-idle-notify-v1 (taken over KDE's older
# protocol): no saver while a window inhibits idleness, the saver once it closes, and the
# compositor's end ending the watcher (KWin gives tests no keyboard: a termination ends the saver).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
source "$(dirname "$0")/idle_lib.sh"

inhibitor="$(dirname "$VORTAN")/vortan_wayland_inhibitor"
use_private_copy
make_kde_session
start_kwin 1 1280x720
use_runtime_folder
export WAYLAND_DISPLAY="$KDE/xdg/kwin-1"
unset DISPLAY DBUS_SESSION_BUS_ADDRESS
expect_inhibited_then_saver "$inhibitor" ext-idle-notify-v1
pass "no saver while a window inhibited idleness; once it closed, the saver ($(head -1 "$WORK/out.log"))"

kill "$SAVER"
wait_gone "$SAVER" 5 || fail "the saver did not end"
process_gone "$WATCHER" && fail "the watcher ended with the saver: $(cat "$WORK/out.log")"
stop_kwin
[ "$(wait_exit 10)" = 0 ] || fail "the watcher did not end with the compositor (status $(cat "$WORK/status" 2>/dev/null)): $(tail -3 "$WORK/out.log")"
expect_nothing_left
pass "the compositor's end ended the watcher (status 0); nothing left"
