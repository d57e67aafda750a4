# The settings dialog's native controls under Wine, driven as a user drives them: a click in
# the picture list previews the picture, the scroll bar's arrow steps the speed, typing in
# the combo box and stepping through its list set the repeat track, and OK saves what the
# controls show.
source "$(dirname "$0")/lib.sh"
use_private_copy

pictures="$WORK/pictures"
mkdir -p "$pictures"
"$IM_CONVERT" -size 120x80 gradient:red-blue "$pictures/first.bmp"
"$IM_CONVERT" -size 90x60 gradient:green-yellow "$pictures/second.bmp"
write_settings "画像のﾌｫﾙﾀﾞ=Z:${pictures//\//\\}" "BGM区分= 1" "BGMﾘﾋﾟｰﾄ= 0" "北上する速さ= 25"

start_vortan /c
dialog=$(wait_window 'Vortanの設定') || fail "no settings dialog"
sleep 0.6  # the opening zoom
read -r cx cy < <(dialog_client_origin "$dialog")
click() { xdotool mousemove $((cx + $1)) $((cy + $2)) sleep 0.1 click 1; sleep 0.3; }

# The list (files panel 12,12 + 12,68, inside its border): its first entry previews.
shot "$WORK/before.png"
click 60 90
preview=$(wait_for_pixels "$WORK/before.png" "96x96+$((cx + 206))+$((cy + 66))" "-gt 3000")
[ "$preview" -gt 3000 ] || fail "a click on the first entry previewed nothing ($preview pixels)"
cp "$WORK/poll.png" "${E2E_SHOTS:-$WORK}/wine_dialog_controls.png" 2>/dev/null
pass "a click in the list previews its picture ($preview pixels of the preview changed)"

# The speed bar (options panel 336,12 + 32,192, 97 x 17): three clicks on its right arrow.
for _ in 1 2 3; do click $((368 + 97 - 8)) $((204 + 8)); done
# The repeat track's combo box (music panel 12,364 + 188,8): typed, then its list dropped
# down and the entry after the typed one picked.
click 215 382
xdotool key ctrl+a type 7
sleep 0.3
xdotool key F4 sleep 0.4 key Down sleep 0.3 key Return
sleep 0.3
# OK: the caption label of the button at 340,332 of the skin.
xdotool mousemove $((cx + 386)) $((cy + 340)) sleep 0.1 mousedown 1 sleep 0.2 mouseup 1
[ "$(wait_exit 5)" = 0 ] || fail "OK did not close the dialog with status 0"
ini=$(ini_text)
grep -qx "北上する速さ= 28" <<<"$ini" || fail "the speed was not stepped to 28: $(grep 北上 <<<"$ini")"
grep -qx "BGMﾘﾋﾟｰﾄ= 8" <<<"$ini" || fail "the repeat track typed and stepped was not saved: $(grep BGMﾘ <<<"$ini")"
pass "the scroll bar's arrow and the combo box's typing and list reach the saved settings"
