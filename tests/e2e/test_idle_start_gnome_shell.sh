# The idle start on a real headless GNOME Shell: its idle monitor is chosen, the saver starts
# after a second without input and a key of a remote-desktop keyboard made before it ends it;
# only the user's return lets the next idle spell start it again, and the shell's end ends the
# watcher.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/idle_lib.sh"
# The inhibitors need GNOME's session manager: the stand-in test covers them.

use_private_copy
chmod 755 "$WORK/program"
chmod 711 "$WORK"
gnome="$WORK/gnome"
mkdir -p "$gnome/home" "$gnome/config" "$gnome/data" "$gnome/cache" "$gnome/xdg"
chmod 700 "$gnome/xdg"
chown -R 65534:65534 "$gnome"

# Both buses allow anything, and activate nothing (no accessibility bus left behind).
bus_config() {
  cat <<CONFIG
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>$1</type>
  <listen>unix:path=$2</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
    <allow user="*"/>
  </policy>
</busconfig>
CONFIG
}
bus_config system "$gnome/system_bus" >"$WORK/system.conf"
bus_config session "$gnome/session_bus" >"$WORK/session.conf"
chmod 644 "$WORK/system.conf" "$WORK/session.conf"

# Everything of the session runs as nobody; started as `"${as_user[@]}" program ...`, each is
# this script's own child, which it ends and reaps.
as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups env -i PATH=/usr/bin:/bin HOME="$gnome/home"
  XDG_RUNTIME_DIR="$gnome/xdg" XDG_CONFIG_HOME="$gnome/config" XDG_DATA_HOME="$gnome/data"
  XDG_CACHE_HOME="$gnome/cache" DBUS_SYSTEM_BUS_ADDRESS="unix:path=$gnome/system_bus"
  DBUS_SESSION_BUS_ADDRESS="unix:path=$gnome/session_bus" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME
  WAYLAND_DISPLAY=gs-1)

for bus in system session; do
  "${as_user[@]}" dbus-daemon --config-file="$WORK/$bus.conf" --nofork >"$WORK/$bus-bus.log" 2>&1 &
  PIDS+=($!)
  for _ in $(seq 200); do [ -S "$gnome/${bus}_bus" ] && break; sleep 0.05; done
  [ -S "$gnome/${bus}_bus" ] || fail "no $bus bus: $(cat "$WORK/$bus-bus.log")"
done
"${as_user[@]}" gnome-shell --headless --wayland --no-x11 --wayland-display gs-1 --virtual-monitor 1280x720 \
  >"$WORK/gnome-shell.log" 2>&1 &
SHELL_PID=$!
PIDS+=($SHELL_PID)
monitor_answers() {
  "${as_user[@]}" gdbus call --session --dest org.gnome.Mutter.IdleMonitor --object-path /org/gnome/Mutter/IdleMonitor/Core \
    --method org.gnome.Mutter.IdleMonitor.GetIdletime >/dev/null 2>&1
}
for _ in $(seq 300); do [ -S "$gnome/xdg/gs-1" ] && monitor_answers && break; sleep 0.1; done
monitor_answers || fail "GNOME Shell did not start: $(tail -3 "$WORK/gnome-shell.log")"

# The keyboard, made (and used once, which makes Mutter's device) before the watcher starts.
# Its commands go through a pipe whose one writer is this script: its end closes the keyboard.
mkfifo "$WORK/keys"
"${as_user[@]}" /usr/bin/python3 "$(dirname "$0")/gnome_input.py" <"$WORK/keys" >"$WORK/input.out" 2>"$WORK/input.log" &
PIDS+=($!)
exec 7>"$WORK/keys"
for _ in $(seq 200); do grep -q ready "$WORK/input.out" && break; sleep 0.05; done
grep -q ready "$WORK/input.out" || fail "no remote-desktop keyboard: $(cat "$WORK/input.log")"
# A key, and a wait for its answer.
press() {
  local answers
  answers=$(grep -c done "$WORK/input.out")
  echo "key $1" >&7
  for _ in $(seq 200); do [ "$(grep -c done "$WORK/input.out")" -gt "$answers" ] && return 0; sleep 0.05; done
  fail "the keyboard did not send key $1: $(cat "$WORK/input.log")"
}
press 42  # left shift

rm -f "$WORK/status"
( "${as_user[@]}" "$VORTAN" --idle 1 >"$WORK/out.log" 2>&1; echo $? >"$WORK/status" ) &
VORTAN_RUNNER=$!
PIDS+=($VORTAN_RUNNER)
WATCHER=$(program_pid) || fail "the watcher did not start"
wait_for_saver
grep -q "org.gnome.Mutter.IdleMonitor" "$WORK/out.log" || fail "the watcher did not take GNOME's idle monitor: $(cat "$WORK/out.log")"
pass "a second without input started the saver ($(head -1 "$WORK/out.log"))"

first=$SAVER
press_until_ended "$first" press 30 || fail "a key did not end the saver"  # A
pass "a key ended it"
wait_for_saver
first=$SAVER
kill "$first"
wait_gone "$first" 5 || fail "the saver did not end"
# Still idle: no saver again until the user comes back.
expect_no_saver_for 30 "the saver started again without the user's return"
press 42
wait_for_saver
[ "$SAVER" != "$first" ] || fail "the same saver still runs"
pass "after the user's return, the next idle spell started it again"

kill "$SAVER"
wait_gone "$SAVER" 5 || fail "the second saver did not end"
kill "$SHELL_PID"
[ "$(wait_exit 10)" = 0 ] || fail "the watcher did not end with the shell (status $(cat "$WORK/status" 2>/dev/null)): $(tail -3 "$WORK/out.log")"
expect_nothing_left
pass "the shell's end ended the watcher with status 0; nothing left"
