# SIGTERM, SIGINT and SIGHUP end every role at once, the program dying by the signal as a
# daemon's hacks do; the saver's music stops with it and its window is gone. A program stuck
# where no event loop turns (its X server stopped) still ends by the signal.
source "$(dirname "$0")/lib.sh"
start_display 640 480
use_private_copy
use_looping_tone
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/out.raw"

"$IM_CONVERT" -size 152x112 xc:gray50 "$WORK/host.png"
show_picture host_pane 152x112+10+10 "$WORK/host.png"
host=$(wait_window host_pane) || fail "no host window"

# The status a shell reports for a program killed by the signal.
killed_by() { echo $((128 + $(kill -l "$1"))); }

check_signal() {
  local signal=$1 title=$2
  shift 2
  start_vortan "$@"
  pid=$(program_pid) || fail "'$*' did not start"
  wait_window "$title" >/dev/null || fail "no window '$title' for '$*'"
  sleep 0.5
  kill -s "$signal" "$pid"
  [ "$(wait_exit 1)" = "$(killed_by "$signal")" ] || fail "$signal did not end '$*' within a second by the signal ($(wait_exit 0))"
  [ -z "$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null)" ] || fail "'$title' was left after $signal"
}

check_signal TERM Vortan_Main /s
[ -s "$WORK/out.raw" ] || fail "no music played"
size=$(stat -c %s "$WORK/out.raw")
sleep 0.3
[ "$(stat -c %s "$WORK/out.raw")" = "$size" ] || fail "music went on after the end"
pass "SIGTERM ends the saver with its music at once, by the signal"
check_signal INT 'Vortanの設定' /c
check_signal HUP Vortan_Main
pass "SIGINT ends the dialog, SIGHUP the saver, each by its signal"
start_vortan /p "$host"
pid=$(program_pid) || fail "the preview did not start"
for _ in $(seq 100); do  # the preview's window inside its host
  xwininfo -children -id "$host" | grep -q '^ *[1-9][0-9]* child' && break
  sleep 0.05
done
kill -s TERM "$pid"
[ "$(wait_exit 1)" = "$(killed_by TERM)" ] || fail "SIGTERM did not end the preview by the signal"
pass "SIGTERM ends the preview, by the signal"

# Hack mode waiting for a slow image loader: SIGTERM ends it at once, the loader with it.
mkdir -p "$WORK/bin"
printf '#!/bin/sh\necho $$ >"%s"\nexec sleep 30\n' "$WORK/loader.pid" >"$WORK/bin/xscreensaver-getimage"
chmod +x "$WORK/bin/xscreensaver-getimage"
PATH="$WORK/bin:$PATH" start_vortan --window-id "$host"
pid=$(program_pid) || fail "hack mode did not start"
for _ in $(seq 100); do [ -s "$WORK/loader.pid" ] && break; sleep 0.05; done
[ -s "$WORK/loader.pid" ] || fail "the image loader did not run"
kill -s TERM "$pid"
[ "$(wait_exit 1)" = "$(killed_by TERM)" ] || fail "SIGTERM did not end hack mode within a second while the loader ran"
kill -0 "$(cat "$WORK/loader.pid")" 2>/dev/null && fail "the image loader outlived the program"
pass "SIGTERM ends hack mode at once while its image loader runs"

# The X server stopped under a running saver: nothing the program asks of it returns, yet
# SIGTERM ends it, its music too.
start_vortan /s
pid=$(program_pid) || fail "the saver did not start"
wait_window Vortan_Main >/dev/null || fail "no saver window"
sleep 0.5
kill -STOP "$XVFB_PID"
sleep 0.3
kill -s TERM "$pid"
status=$(wait_exit 2)
kill -CONT "$XVFB_PID"
[ "$status" = "$(killed_by TERM)" ] || fail "SIGTERM did not end a saver whose X server is stopped ($status)"
pass "SIGTERM ends a saver whose X server is stopped, by the signal"
