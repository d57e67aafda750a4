# Vortan.scr "/c" at 144 dpi on a 1280 x 720 monitor beside a 1600 x 1200 one: the dialog takes
# the largest scale that shows it whole on its monitor, and keeps whole when it moves to the
# other monitor at another scale and back.
source "$(dirname "$0")/lib.sh"
set_dpi() {
  printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"LogPixels"=dword:%08x\r\n\r\n' "$1" >"$WORK/dpi.reg"
  wine regedit /S "$WORK/dpi.reg" </dev/null >/dev/null 2>&1
}
trap 'set_dpi 96; wine_monitors_stop; wine_session_stop; cleanup' EXIT
wine_monitors_start 1280x720 1600x1200 || fail "no Wine session on two monitors"
use_private_copy
title='Vortanの設定'
# The dialog's outer rectangle as "left top right bottom", and its client area's size.
outer() { xdotool getwindowgeometry "$1" | awk '/Position/{split($2,p,",")} /Geometry/{split($2,g,"x")} END{print p[1], p[2], p[1]+g[1], p[2]+g[2]}'; }
client_size() {
  wine "$HELPER" client "$title" "$WORK/client.txt" </dev/null >/dev/null 2>&1
  tr -d '\r' <"$WORK/client.txt" | awk '{print $3 "x" $4}'
}
# Whole on the monitor $2..$4 (left top right bottom), and the largest scale: the height
# within one step of the dpi (5.3 rows of the 513) of filling it, or the full scale $5.
expect_whole_on() {
  local left top right bottom
  read -r left top right bottom < <(outer "$1")
  [ "$left" -ge "$2" ] && [ "$top" -ge "$3" ] && [ "$right" -le "$4" ] && [ "$bottom" -le "$5" ] ||
    fail "$6: the dialog at $left,$top-$right,$bottom is not whole on $2,$3-$4,$5"
  if [ -n "${7:-}" ]; then
    [ "$(client_size)" = "$7" ] || fail "$6: client area $(client_size), not $7"
  else
    [ $(($5 - $3 - (bottom - top))) -lt 8 ] || fail "$6: a larger scale would fit ($((bottom - top)) of $(($5 - $3)) rows)"
  fi
  pass "$6: whole at $left,$top-$right,$bottom, client area $(client_size)"
}

set_dpi 144
start_vortan /c
id=$(wait_window "$title") || fail "no settings dialog"
sleep 0.8  # the opening zoom
shot "$WORK/fit_144.png"
cp "$WORK/fit_144.png" "${E2E_SHOTS:-$WORK}/wine_dialog_fit_144.png" 2>/dev/null
expect_whole_on "$id" 0 0 1280 720 "opened at 144 dpi on 1280 x 720"
wine "$HELPER" move "$title" 1500 100 </dev/null >/dev/null 2>&1 || fail "the dialog cannot be moved"
wine "$HELPER" dpi_changed "$title" 192 </dev/null >/dev/null 2>&1
sleep 0.5
expect_whole_on "$id" 1280 0 2880 1200 "moved to the 1600 x 1200 monitor at 192 dpi" 1098x1026
wine "$HELPER" move "$title" 200 300 </dev/null >/dev/null 2>&1
wine "$HELPER" dpi_changed "$title" 144 </dev/null >/dev/null 2>&1
sleep 0.5
shot "$WORK/fit_back.png"
expect_whole_on "$id" 0 0 1280 720 "moved back at 144 dpi"
