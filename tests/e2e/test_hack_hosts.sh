# The windows and displays a hostile or careless daemon hands to hack mode: a window that is
# missing, takes input only or goes away, and a display whose pixels the saver cannot make,
# each end the program with one line on stderr and status 1; every TrueColor depth draws;
# a window far larger than its screen costs no more than the screen; an area too large to
# hold is refused.
source "$(dirname "$0")/lib.sh"
windows="$(dirname "$VORTAN")/vortan_x_windows"
[ -x "$windows" ] || fail "no $windows beside the program"
export SDL_AUDIODRIVER=dummy
# An image loader that fails: the saver then starts from what the window shows, read back
# through the window's visual, and draws it again at first exactly as it was.
mkdir -p "$WORK/bin"
printf '#!/bin/sh\nexit 1\n' >"$WORK/bin/xscreensaver-getimage"
chmod +x "$WORK/bin/xscreensaver-getimage"
export PATH="$WORK/bin:$PATH"

# Runs the program to its end (at most 5 s); "$status|$lines|$first line" of what it said,
# the toolkit's note on a missing XDG_RUNTIME_DIR left out.
run_to_end() {
  timeout 5 "$VORTAN" "$@" >"$WORK/said.log" 2>&1
  local status=$?
  grep -v '^QStandardPaths' "$WORK/said.log" >"$WORK/said"
  echo "$status|$(wc -l <"$WORK/said")|$(head -1 "$WORK/said")"
}
expect_refusal() {
  local what=$1 words=$2 outcome
  shift 2
  outcome=$(run_to_end "$@")
  [[ "$outcome" == "1|1|vortan: "*"$words"* ]] || fail "$what: not one line with \"$words\" and status 1 ($outcome)"
}
# A window of the helper's; its id lands in window, the helper's process id in helper.
make_window() {
  coproc HELPER { exec "$windows" "$@"; }
  helper=$HELPER_PID
  PIDS+=("$helper")
  read -r window <&"${HELPER[0]}" || fail "the helper made no window ($*)"
}
end_window() { kill "$helper" 2>/dev/null; wait "$helper" 2>/dev/null; }
stop_display() { kill "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null; }

start_display 320 240
expect_refusal "a missing window" "0x1234567 does not exist" --window-id 0x1234567
XSCREENSAVER_WINDOW=0x1234567 expect_refusal "a missing window in XSCREENSAVER_WINDOW" "does not exist" --root
make_window input-only
expect_refusal "an InputOnly window" "takes input only" --window-id "$window"
end_window
# Destroyed before the program looks at it, or while it draws: the same end either way.
for ms in 30 400; do
  make_window short-lived "$ms"
  expect_refusal "a window destroyed after $ms ms" "$window" --window-id "$window"
  end_window
done
pass "missing, input-only and vanishing windows each end the program with one line, status 1"

# A window four hundred million pixels large on a 320x240 screen: the storm churns in the
# part that shows, and the program holds what a 320x240 screen needs.
make_window sized 20000 20000
shot "$WORK/before.png"
start_vortan --window-id "$window"
pid=$(program_pid) || fail "hack mode did not start in the large window"
count=$(wait_for_pixels "$WORK/before.png" 320x240+0+0 "-gt 5000")
[ "$count" -gt 5000 ] || fail "no storm in the part of the large window that shows ($count pixels changed)"
peak=$(awk '/VmHWM/{print $2}' "/proc/$pid/status")
[ "$peak" -lt 200000 ] || fail "drawing in the large window took $peak kB"
pass "a window far larger than its screen is drawn where it shows, in $peak kB"
kill "$pid"
end_window
stop_display

# Each depth of Xvfb: a window of the screen's own visual, and the full-screen saver. The
# storm churns the bottom while the top still shows the window's pattern in its own colours.
for depth in 8 15 16 24 30; do
  start_display 320 240 "$depth"
  make_window sized 320 240
  if [ "$depth" = 8 ]; then
    expect_refusal "a window at depth 8" "depth 8 (PseudoColor)" --window-id "$window"
    expect_refusal "/s at depth 8" "depth 8 (PseudoColor)" /s
  else
    shot "$WORK/before.png"
    start_vortan --window-id "$window"
    count=$(wait_for_pixels "$WORK/before.png" 320x80+0+160 "-gt 3000" 0.1 50)
    top=$(changed_pixels "$WORK/before.png" "$WORK/poll.png" 320x60+0+0)
    [ "$count" -gt 3000 ] || fail "no storm at depth $depth ($count pixels changed)"
    # Wrong colours change nearly all of the top; the storm's outer blocks reach some of it.
    [ "$top" -lt 10000 ] || fail "the colours are wrong at depth $depth ($top of 19200 pixels at the top changed)"
    kill "$(program_pid)"
  fi
  end_window
  stop_display
done
pass "depths 15, 16, 24 and 30 draw in the window's colours; depth 8 is said in one line, status 1"

# A screen wider than the program holds (cheap to the server: it is 64 pixels high).
start_display 16400 64
expect_refusal "/s on a 16400-pixel-wide screen" "larger than Vortan can hold" /s
expect_refusal "--root on a 16400-pixel-wide screen" "larger than Vortan can hold" --root
pass "an area too large to hold is refused in one line, status 1"
