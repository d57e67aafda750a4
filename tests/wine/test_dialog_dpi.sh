#!/usr/bin/env bash
# Vortan.scr "/c" at 96, 144 and 192 dpi on a monitor that holds it whole at each, and moved
# from 96 to a 192-dpi monitor: the dialog's client area grows with the scale, and a pixel of the first picture-kind check mark
# is where the scale puts it: from the artwork drawn at twice the pixels above one and a
# half, from the plain one below.
source "$(dirname "$0")/lib.sh"
set_dpi() {
  printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"LogPixels"=dword:%08x\r\n\r\n' "$1" >"$WORK/dpi.reg"
  wine regedit /S "$WORK/dpi.reg" </dev/null >/dev/null 2>&1
}
# A monitor that holds the dialog whole at twice the size; its prefix is left at 96 dpi.
trap 'set_dpi 96; wine_monitors_stop; wine_session_stop; cleanup' EXIT
wine_monitors_start 1600x1200 || fail "no Wine session on a large monitor"
use_private_copy
# dpi, client width and height (549 x 513 scaled, rounded up), the mark's pixel within the
# client area and its colour: the mark's layout place is 224,208 and 12 x 12.
cases="96 549 513 227 213 109,130,165
144 824 770 341 320 109,130,165
192 1098 1026 454 427 40,70,122"
cases="$cases
moved 1098 1026 454 427 40,70,122"
while read -r dpi width height x y colour; do
  set_dpi "${dpi/moved/96}"
  start_vortan /c
  wait_window 'Vortanの設定' >/dev/null || fail "no settings dialog at $dpi dpi"
  sleep 0.8  # the opening zoom
  if [ "$dpi" = moved ]; then
    wine "$HELPER" dpi_changed 'Vortanの設定' 192 </dev/null >/dev/null 2>&1
    sleep 0.5
  fi
  wine "$HELPER" client 'Vortanの設定' "$WORK/client.txt" </dev/null >/dev/null 2>&1
  read -r left top w h < <(tr -d "\r" <"$WORK/client.txt")
  shot "$WORK/dialog_$dpi.png"
  cp "$WORK/dialog_$dpi.png" "${E2E_SHOTS:-$WORK}/wine_dialog_$dpi.png" 2>/dev/null
  [ "$w $h" = "$width $height" ] || fail "client area $w x $h at $dpi dpi, not $width x $height"
  seen=$(pixel "$WORK/dialog_$dpi.png" $((left + x)) $((top + y)))
  [ "$seen" = "$colour" ] || fail "check mark pixel $seen at $dpi dpi, not $colour"
  kill "$(cat "$WORK/program.pid")" 2>/dev/null
  wait_exit 5 >/dev/null
  pass "$dpi dpi: client area $w x $h, check mark drawn to scale"
done <<<"$cases"
