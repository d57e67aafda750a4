# Steps of the settings dialog's end-to-end tests: the program's private copy in a folder
# of its own, $PROG (the settings file lives beside the program), the dialog opened and
# closed, clicks at client points.
use_private_copy
PROG="$(dirname "$VORTAN")"
chmod 755 "$WORK" "$PROG"

# x y width height of a window.
window_place() {
  xdotool getwindowgeometry "$1" | awk '/Position/{split($2,p,",")} /Geometry/{split($2,g,"x")} END{print p[1], p[2], g[1], g[2]}'
}

# Starts the settings dialog, "$PROG/vortan /c" or the command given, and waits until it is open.
open_dialog() {
  [ $# -gt 0 ] || set -- "$PROG/vortan" /c
  "$@" >"$WORK/dialog.log" 2>&1 &
  DIALOG_PID=$!
  PIDS+=($DIALOG_PID)
  DIALOG=$(wait_window 'Vortanの設定' 10) || fail "no settings dialog: $(tail -3 "$WORK/dialog.log")"
  wait_screen_still 5 "$(link_mask)" || fail "the dialog's opening zoom did not end"
}

# The dialog's link, whose colours cycle all the time, as a rectangle "X0,Y0 X1,Y1": its whole
# row, since a face other than the usual (a system without a Japanese font) draws it wider.
link_mask() {
  local x y w h
  read -r x y w h < <(window_place "$DIALOG")
  echo "$x,$((y + 23 + 483)) $((x + w)),$((y + 23 + 504))"
}

open_dialog_as_nobody() {
  open_dialog setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/tmp "$PROG/vortan" /c
}

# Waits for the dialog's process to end.
dialog_closed() {
  for _ in $(seq 100); do kill -0 "$DIALOG_PID" 2>/dev/null || return 0; sleep 0.05; done
  return 1
}

# A click at a point of the dialog's client area (the frame takes 4 pixels left, 23 above);
# returns once the screen has settled after it.
click_client() {
  local x y w h
  read -r x y w h < <(window_place "$DIALOG")
  xdotool mousemove --sync $((x + 4 + $1)) $((y + 23 + $2)) click ${3:-1}
  wait_screen_still 3 "$(link_mask)"
}
