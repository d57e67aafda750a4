# The idle start on a headless KWin, which offers ext-idle-notify-v1 (taken over KDE's older
# protocol): no saver while a window inhibits idleness, the saver once it closes, and the
# compositor's end ending the watcher (KWin gives tests no keyboard: a termination ends the saver).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/idle_lib.sh"

inhibitor="$(dirname "$VORTAN")/vortan_wayland_inhibitor"
use_private_copy
# KWin's file capability makes an unprivileged start fail: a copy without it, as nobody, with
# folders of its own. The plugin it loads checks the program's name.
chmod 711 "$WORK"
mkdir -p "$WORK/kwin/bin" "$WORK/kwin/home" "$WORK/kwin/config" "$WORK/kwin/data" "$WORK/kwin/xdg"
cp /usr/bin/kwin_wayland "$WORK/kwin/bin/kwin_wayland"
chmod 700 "$WORK/kwin/xdg"
chown -R 65534:65534 "$WORK/kwin"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u DBUS_SESSION_BUS_ADDRESS \
  HOME="$WORK/kwin/home" XDG_RUNTIME_DIR="$WORK/kwin/xdg" XDG_CONFIG_HOME="$WORK/kwin/config" \
  XDG_DATA_HOME="$WORK/kwin/data" XDG_CACHE_HOME="$WORK/kwin/home/.cache" \
  setpriv --reuid=65534 --regid=65534 --clear-groups dbus-run-session -- "$WORK/kwin/bin/kwin_wayland" --virtual \
  --no-lockscreen --no-global-shortcuts --no-kactivities --socket kwin-1 --width 1280 --height 720 \
  >"$WORK/kwin.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 200); do [ -S "$WORK/kwin/xdg/kwin-1" ] && break; sleep 0.05; done
[ -S "$WORK/kwin/xdg/kwin-1" ] || fail "KWin did not start: $(tail -3 "$WORK/kwin.log")"
KWIN=$(pgrep -f "^$WORK/kwin/bin/kwin_wayland" | head -1)
PIDS+=($KWIN)
use_runtime_folder
export WAYLAND_DISPLAY="$WORK/kwin/xdg/kwin-1"
unset DISPLAY DBUS_SESSION_BUS_ADDRESS

coproc INHIBITOR { exec "$inhibitor"; }
PIDS+=($INHIBITOR_PID)
read -r -t 10 line <&"${INHIBITOR[0]}"
[ "${line:-}" = inhibiting ] || fail "no window with an idle inhibitor"
start_watcher --idle 1
for _ in $(seq 40); do
  [ -n "$(pgrep -P "$WATCHER" -x vortan)" ] && fail "the saver started while an idle inhibitor was in force"
  sleep 0.1
done
grep -q "ext-idle-notify-v1" "$WORK/out.log" || fail "the watcher did not take ext-idle-notify-v1: $(cat "$WORK/out.log")"
kill "$INHIBITOR_PID"
wait_for_saver
pass "no saver while a window inhibited idleness; once it closed, the saver ($(head -1 "$WORK/out.log"))"

kill "$SAVER"
wait_gone "$SAVER" 5 || fail "the saver did not end"
process_gone "$WATCHER" && fail "the watcher ended with the saver: $(cat "$WORK/out.log")"
kill "$KWIN"
[ "$(wait_exit 10)" = 0 ] || fail "the watcher did not end with the compositor (status $(cat "$WORK/status" 2>/dev/null)): $(tail -3 "$WORK/out.log")"
expect_nothing_left
pass "the compositor's end ended the watcher (status 0); nothing left"
