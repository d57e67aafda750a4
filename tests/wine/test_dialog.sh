# Vortan.scr "/c": the window "Vortanの設定" shows, and ﾗﾝﾀﾞﾑ then 設定 writes a Vortan.ini
# byte for byte as the Linux build writes it for the same choices.
source "$(dirname "$0")/lib.sh"
use_private_copy
start_vortan /c
dialog=$(wait_window 'Vortanの設定') || fail "no settings dialog"
sleep 0.6  # the opening zoom
shot "$WORK/dialog.png"
cp "$WORK/dialog.png" "${E2E_SHOTS:-$WORK}/wine_dialog.png" 2>/dev/null
read -r left top < <(dialog_client_origin "$dialog")
pass "dialog shows (client area at $left,$top)"
click_client() { xdotool mousemove $((left + $1)) $((top + $2)) sleep 0.1 click 1; sleep 0.4; }
click_client 390 82   # ﾗﾝﾀﾞﾑ
click_client 388 342  # 設定
[ "$(wait_exit 3)" = 0 ] || fail "OK did not end the dialog with status 0"
sed 's/$/\r/' <<'EOF_INI' | iconv -f UTF-8 -t CP932 >"$WORK/expected.ini"
[Section]
画像ﾁｪﾝｼﾞ= 1
画像のｻｲｽﾞ= 1
画像のﾌｫﾙﾀﾞ=
画像種類_0= 1
画像種類_1= 1
画像種類_2= 1
画像種類_3= 1
BGM区分= 0
BGMﾘﾋﾟｰﾄ= 0
BGMﾌｧｲﾙ=
北上する速さ= 25
EOF_INI
cmp "$WORK/expected.ini" "$WORK/program/Vortan.ini" >&2 || fail "Vortan.ini differs from the Linux build's"
pass "OK wrote the Linux build's Vortan.ini byte for byte"
