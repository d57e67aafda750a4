# What the saver, the preview, hack mode and the settings dialog leave when they end: no
# process (a session bus autolaunched for them, its portals and accessibility services), no
# file in the home or the temporary folder, no complaint about a runtime folder. Run with no
# session bus and with one (E2E_SESSION_BUS=private).
source "$(dirname "$0")/lib.sh"
use_session_bus
export SDL_AUDIODRIVER=dummy
start_display 640 480
"$IM_CONVERT" -size 240x160 xc:gray50 "$WORK/host.png"
show_picture host 240x160+200+150 "$WORK/host.png"
host_pid=$SHOWN_PID
host=$(wait_window host) || fail "no host window"
shot "$WORK/before.png"

# Ends a run of start_vortan by a termination signal, as a daemon ends it; $1 names it.
terminate_run() {
  local pid
  pid=$(program_pid) || fail "$1: no program running"
  kill -TERM "$pid"
  [ "$(wait_exit 5)" != running ] || fail "$1 did not end on a termination signal"
}
# The checks after each run; $1 names it.
expect_clean_end() {
  ! grep -q 'XDG_RUNTIME_DIR' "$WORK/out.log" || fail "$1: $(grep -m1 XDG_RUNTIME_DIR "$WORK/out.log")"
  expect_nothing_left "$1" "$TMPDIR"
  pass "$1 leaves nothing behind (session bus: ${E2E_SESSION_BUS:-none})"
}

start_vortan /s
wait_window Vortan_Main 10 >/dev/null || fail "no saver: $(tail -2 "$WORK/out.log")"
key_ends_program space 5 "a key did not end the saver"
expect_clean_end "the saver"

start_vortan -window-id "$host"
inside=$(wait_for_pixels "$WORK/before.png" 200x140+210+160 "-gt 2000")
[ "$inside" -gt 2000 ] || fail "hack mode drew nothing in the window ($inside pixels changed)"
terminate_run "hack mode"
expect_clean_end "hack mode"

# Whether process $1 holds a connection to the session bus.
on_session_bus() {
  local name
  for name in $(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.ListNames | grep -o '":[0-9.]*"' | tr -d '"'); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null | grep -qw "uint32 $1" && return 0
  done
  return 1
}

start_vortan /c
wait_window 'Vortanの設定' 10 >/dev/null || fail "no settings dialog: $(tail -2 "$WORK/out.log")"
if [ "${E2E_SESSION_BUS:-none}" = private ]; then
  on_session_bus "$(program_pid)" || fail "the dialog does not use the session bus there is"
  pass "the dialog uses the session bus there is"
fi
terminate_run "the settings dialog"
expect_clean_end "the settings dialog"

start_vortan /p "$host"
for _ in $(seq 100); do
  xwininfo -children -id "$host" | grep -q '^ *[1-9][0-9]* child' && break
  sleep 0.05
done
xwininfo -children -id "$host" | grep -q '^ *[1-9][0-9]* child' || fail "the preview put no window in its host"
kill "$host_pid"
[ "$(wait_exit 5)" = 0 ] || fail "the preview did not end with its host"
expect_clean_end "the preview"
