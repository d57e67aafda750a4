# Descriptors: started with any of 0-2 closed (as a careless daemon does) the saver still
# draws, ends on a signal only and finds /dev/null there; a hack-mode copy that starts over at
# a new size inherits none of its old self's descriptors (the music's among them).
source "$(dirname "$0")/lib.sh"
start_display 800 600
paint_desktop
use_private_copy
use_looping_tone
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/out.raw"
unset XDG_RUNTIME_DIR  # the toolkit then warns on stderr, into whatever descriptor 2 is

# "$@" are the closings, as the shell writes them (0<&- 1>&- 2>&-).
run_closed() {
  rm -f "$WORK/status"
  ( eval "exec $*"; "$VORTAN" /s; echo $? >"$WORK/status" ) &
  VORTAN_RUNNER=$!
  PIDS+=($VORTAN_RUNNER)
}
shot "$WORK/desktop.png"
for closings in "0<&- 1>&- 2>&-" "1>&- 2>&-" "0<&- 2>&-"; do
  run_closed "$closings"
  pid=$(program_pid) || fail "the saver did not start with $closings"
  wait_window Vortan_Main >/dev/null || fail "no saver window with $closings"
  count=$(wait_for_pixels "$WORK/desktop.png" 200x100+300+500 "-gt 10000")
  [ "$count" -gt 10000 ] || fail "no storm with $closings ($count pixels changed)"
  [ "$(wait_exit 0)" = running ] || fail "the saver ended by itself with $closings"
  for fd in 0 1 2; do
    [[ "$closings" != *"$fd"[\<\>]* ]] || [ "$(readlink "/proc/$pid/fd/$fd")" = /dev/null ] ||
      fail "descriptor $fd is $(readlink "/proc/$pid/fd/$fd") with $closings"
  done
  kill -TERM "$pid"
  [ "$(wait_exit 2)" = $((128 + 15)) ] || fail "SIGTERM did not end the saver with $closings"
done
pass "with standard descriptors closed the saver draws, finds /dev/null there and ends on SIGTERM"

# Hack mode started over three times by resizes: the descriptors are the first run's, no more.
windows="$(dirname "$(readlink -f "$1")")/vortan_x_windows"
[ -x "$windows" ] || fail "no $windows beside the program"
coproc HELPER { exec "$windows" sized 300 200; }
PIDS+=($HELPER_PID)
read -r window <&"${HELPER[0]}" || fail "the helper made no window"
start_vortan --window-id "$window"
pid=$(program_pid) || fail "hack mode did not start"
for _ in $(seq 100); do [ -s "$WORK/out.raw" ] && break; sleep 0.05; done
[ -s "$WORK/out.raw" ] || fail "hack mode played no music"
sleep 0.5
ls -l "/proc/$pid/fd" | awk 'NR > 1 {print $NF}' | sort >"$WORK/fds-before"
for width in 310 320 330; do
  xdotool windowsize "$window" "$width" 200
  sleep 1
done
[ "$(wait_exit 0)" = running ] || fail "hack mode ended on a resize"
ls -l "/proc/$pid/fd" | awk 'NR > 1 {print $NF}' | sort >"$WORK/fds-after"
grep -q cmdline "$WORK/fds-after" && fail "the command line's stream survived the restart"
[ "$(grep -c out.raw "$WORK/fds-after")" -le 1 ] || fail "the music's output survived the restart"
[ "$(wc -l <"$WORK/fds-after")" -le "$(wc -l <"$WORK/fds-before")" ] ||
  fail "more descriptors after three restarts: $(diff "$WORK/fds-before" "$WORK/fds-after" | tr '\n' ' ')"
pass "three restarts leave no descriptor of the runs before"
