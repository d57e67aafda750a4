# The settings dialog: its window, OK writing the settings, Cancel and the close box leaving
# them alone, a press released outside, a folder that cannot be written, a second start.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/dialog_lib.sh"
start_display 1280 1024

# A program folder of its own, with settings that differ from the defaults.
write_settings "画像ﾁｪﾝｼﾞ= 0" "画像のｻｲｽﾞ= 0" "画像のﾌｫﾙﾀﾞ=" "画像種類_0= 1" "画像種類_1= 0" "画像種類_2= 1" \
  "画像種類_3= 1" "BGM区分= 0" "BGMﾘﾋﾟｰﾄ= 7" "BGMﾌｧｲﾙ=" "北上する速さ= 40"
cp "$PROG/Vortan.ini" "$WORK/original.ini"

# The window: 557 x 540 at the centre of the screen.
open_dialog
read -r x y w h < <(window_place "$DIALOG")
[ "$w" = 557 ] && [ "$h" = 540 ] || fail "dialog is ${w}x${h}"
[ "$x" -ge 361 ] && [ "$x" -le 362 ] && [ "$y" = 242 ] || fail "dialog at $x,$y"
shot "$WORK/dialog.png"
cp "$WORK/dialog.png" "${E2E_SHOTS:-$WORK}/dialog_open.png" 2>/dev/null
# The skin is there, not a blank window: the texture and the header plates differ.
[ "$(pixel "$WORK/dialog.png" $((x + 4 + 6)) $((y + 23 + 500)))" != "$(pixel "$WORK/dialog.png" $((x + 4 + 40)) $((y + 23 + 30)))" ] ||
  fail "the client area looks flat"
pass "dialog opens 557x540 at the centre"

# A second start while the dialog is open ends at once.
start_second=$(date +%s%N)
"$PROG/vortan" /c >"$WORK/second.log" 2>&1
[ $(( ($(date +%s%N) - start_second) / 1000000 )) -lt 3000 ] || fail "second /c lingered"
kill -0 "$DIALOG_PID" || fail "the first dialog died"
pass "a second /c ends at once"

# Cancel and the close box leave the file byte for byte.
click_client 488 342  # ｷｬﾝｾﾙ
dialog_closed || fail "Cancel did not close"
cmp -s "$PROG/Vortan.ini" "$WORK/original.ini" || fail "Cancel changed the file"
open_dialog
click_client 390 82   # ﾗﾝﾀﾞﾑ, then the close box
read -r x y w h < <(window_place "$DIALOG")
xdotool mousemove $((x + 543)) $((y + 13)) click 1
dialog_closed || fail "the close box did not close"
cmp -s "$PROG/Vortan.ini" "$WORK/original.ini" || fail "the close box changed the file"
pass "Cancel and the close box write nothing"

# ﾗﾝﾀﾞﾑ then 設定: the order changes, every other key stays.
open_dialog
click_client 390 82
click_client 388 342
dialog_closed || fail "OK did not close"
ini_text >"$WORK/after.txt"
iconv -f CP932 -t UTF-8 "$WORK/original.ini" | tr -d '\r' | sed 's/^画像ﾁｪﾝｼﾞ= 0$/画像ﾁｪﾝｼﾞ= 1/' >"$WORK/expected.txt"
diff "$WORK/expected.txt" "$WORK/after.txt" >&2 || fail "OK wrote other keys than the order"
pass "ﾗﾝﾀﾞﾑ then 設定 writes 画像ﾁｪﾝｼﾞ= 1 and keeps the rest"

# A press on 設定 released far outside still saves.
cp "$WORK/original.ini" "$PROG/Vortan.ini"
open_dialog
click_client 390 82
read -r x y w h < <(window_place "$DIALOG")
xdotool mousemove $((x + 4 + 388)) $((y + 23 + 342)) mousedown 1
sleep 0.2
xdotool mousemove 30 30 sleep 0.2 mouseup 1
dialog_closed || fail "a release outside did not act"
grep -qx '画像ﾁｪﾝｼﾞ= 1' <(ini_text) || fail "a release outside did not save"
pass "a press on 設定 released outside saves"

# A program folder nobody may write: OK says so and the dialog stays.
cp "$WORK/original.ini" "$PROG/Vortan.ini"
chmod 555 "$PROG"
chmod 444 "$PROG/Vortan.ini"
open_dialog_as_nobody
click_client 388 342
message=$(wait_window Vortan 5) || fail "no message about the failed save"
shot "$WORK/readonly.png"
cp "$WORK/readonly.png" "${E2E_SHOTS:-$WORK}/dialog_readonly.png" 2>/dev/null
kill -0 "$DIALOG_PID" || fail "the dialog closed after a failed save"
xdotool windowfocus --sync "$message" 2>/dev/null
xdotool key Return
sleep 0.5
[ -n "$(xdotool search --onlyvisible --name '^Vortanの設定$')" ] || fail "the dialog is gone after the message"
click_client 488 342
dialog_closed || fail "Cancel after the message did not close"
chmod 755 "$PROG"
cmp -s "$PROG/Vortan.ini" "$WORK/original.ini" || fail "the read-only file changed"
pass "a read-only program folder shows the message and keeps the dialog"
