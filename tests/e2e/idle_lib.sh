# Shared steps of the idle start's tests: the watcher ("--idle") started as a user's session
# starts it, its saver (the watcher's child) waited for, and the end of both. Sourced after
# lib.sh.

# The watcher's runtime folder: the user's own, closed to others, where its lock lives.
use_runtime_folder() {
  mkdir -p "$WORK/runtime" && chmod 700 "$WORK/runtime"
  export XDG_RUNTIME_DIR="$WORK/runtime"
}

# The watcher's session on Xvfb: the program's private copy, a painted desktop (its picture
# in desktop.png), the user's runtime folder, and no Wayland compositor named.
start_x_idle_session() {
  use_private_copy
  start_display 800 600
  paint_desktop
  shot "$WORK/desktop.png"
  use_runtime_folder
  unset WAYLAND_DISPLAY
}

# No saver from the watcher for $1 tenths of a second; else fails, saying $2.
expect_no_saver_for() {
  for _ in $(seq "$1"); do
    [ -n "$(pgrep -P "$WATCHER" -x vortan)" ] && fail "$2"
    sleep 0.1
  done
}

# The saver $1 takes the keyboard once its window shows; a key before that is the desktop's,
# and the user presses again: the key command "$2..." once a tenth of a second until the saver
# has ended, for up to five seconds.
press_until_ended() {
  local saver=$1
  shift
  for _ in $(seq 50); do
    "$@"
    process_gone "$saver" && return 0
    sleep 0.1
  done
  wait_gone "$saver" 1
}

# The saver the watcher started (its child), waited for up to $1 seconds; its pid in SAVER.
wait_for_saver() {
  local limit=${1:-15}
  SAVER=""
  for _ in $(seq $((limit * 20))); do
    SAVER=$(pgrep -P "$WATCHER" -x vortan | head -1)
    [ -n "$SAVER" ] && return 0
    [ -s "$WORK/status" ] && fail "the watcher ended (status $(cat "$WORK/status")): $(tail -3 "$WORK/out.log")"
    sleep 0.05
  done
  fail "the watcher started no saver within $limit s: $(tail -3 "$WORK/out.log")"
}

# Waits up to $2 seconds for the process $1 to end.
wait_gone() {
  for _ in $(seq $(($2 * 20))); do
    process_gone "$1" && return 0
    sleep 0.05
  done
  return 1
}

# The watcher, its saver and anything else of theirs are gone.
expect_nothing_left() {
  local left
  left=$(pgrep -f "^$VORTAN" || true)
  [ -z "$left" ] || fail "left behind: $(ps -o pid,args -p "$(tr '\n' , <<<"$left" | sed 's/,$//')")"
}

# Starts the watcher with the arguments given; its pid lands in WATCHER.
start_watcher() {
  start_vortan "$@"
  WATCHER=$(program_pid) || fail "the watcher did not start"
}

# A playing video's idle inhibitor ($1: the test program that makes one), there before the
# watcher; the watcher started with --idle 1 starts no saver while it plays, and names its
# source $2; once the window closes, the saver comes (its pid in SAVER).
expect_inhibited_then_saver() {
  local inhibitor=$1 source=$2 line
  coproc INHIBITOR { exec "$inhibitor"; }
  PIDS+=($INHIBITOR_PID)
  read -r -t 10 line <&"${INHIBITOR[0]}"
  [ "${line:-}" = inhibiting ] || fail "no window with an idle inhibitor"
  start_watcher --idle 1
  # Four times the time asked, and more.
  expect_no_saver_for 40 "the saver started while an idle inhibitor was in force"
  grep -q "$source" "$WORK/out.log" || fail "the watcher did not take $source: $(cat "$WORK/out.log")"
  kill "$INHIBITOR_PID"
  wait_for_saver
}
