#!/usr/bin/env bash
# Vortan.scr "/c": while the speed bar's thumb is dragged, the speed under the bar follows it
# before the button is released (the drag runs in the system's own loop), and OK saves it.
source "$(dirname "$0")/lib.sh"
use_private_copy
start_vortan /c
wait_window 'Vortanの設定' >/dev/null || fail "no settings dialog"
sleep 0.8  # the opening zoom
wine "$HELPER" client 'Vortanの設定' "$WORK/client.txt" </dev/null >/dev/null 2>&1
read -r left top _ < <(tr -d '\r' <"$WORK/client.txt")
# The bar lies at 372,208 of the client area (97 x 17, its left arrow 17 wide), the speed's
# label at 372,232 (97 x 13); the thumb starts at 25 of 10 to 100.
number="97x13+$((left + 372))+$((top + 232))"
shot "$WORK/before.png"
xdotool mousemove $((left + 401)) $((top + 216)) sleep 0.2 mousedown 1 sleep 0.2
for _ in 1 2 3 4 5 6; do xdotool mousemove_relative -- 4 0 sleep 0.1; done
changed=$(wait_for_pixels "$WORK/before.png" "$number" "-gt 10")
xdotool mouseup 1
[ "$changed" -gt 10 ] || fail "the speed did not change while the thumb was dragged"
pass "the speed followed the thumb before the release ($changed pixels)"
xdotool mousemove $((left + 386)) $((top + 340)) sleep 0.1 mousedown 1 sleep 0.2 mouseup 1
[ "$(wait_exit 5)" = 0 ] || fail "OK did not close the dialog with status 0"
speed=$(ini_text | sed -n 's/^北上する速さ= *//p')
[ "${speed:-25}" -gt 25 ] || fail "the dragged speed was not saved (got '$speed')"
pass "OK saved the dragged speed $speed"
