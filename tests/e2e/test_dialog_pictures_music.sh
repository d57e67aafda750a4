# The settings dialog's picture folder, preview, music file and link: a folder chosen in the
# browser is listed and previewed and the next saver shows its pictures; a music file picked
# in the Open dialog is stored; the link goes to the desktop's handler. The file dialogs
# leave nothing behind: no process, no file in the user's home. Run with no session bus and
# with one (E2E_SESSION_BUS=private).
source "$(dirname "$0")/lib.sh"
use_session_bus
source "$(dirname "$0")/dialog_lib.sh"
start_display 1280 1024
export XDG_CONFIG_HOME="$WORK/home/.config"
mkdir -p "$XDG_CONFIG_HOME"

write_settings "画像ﾁｪﾝｼﾞ= 0" "画像のｻｲｽﾞ= 1" "画像のﾌｫﾙﾀﾞ=" "画像種類_0= 1" "画像種類_1= 1" "画像種類_2= 1" \
  "画像種類_3= 1" "BGM区分= 0" "BGMﾘﾋﾟｰﾄ= 0" "BGMﾌｧｲﾙ=" "北上する速さ= 25"
mkdir -p "$WORK/pics" "$WORK/music" "$WORK/bin"
"$IM_CONVERT" -size 640x480 xc:'#E01010' "$WORK/pics/red.jpg"
"$IM_CONVERT" -size 300x600 xc:'#E01010' "$WORK/pics/tall.bmp"
echo "not music" >"$WORK/music/song.MP3"
# The desktop's handler of addresses, as the shell finds it.
printf '#!/bin/sh\necho "$@" >>"%s/opened"\n' "$WORK" >"$WORK/bin/xdg-open"
chmod 755 "$WORK/bin/xdg-open"
export PATH="$WORK/bin:$PATH"

# Type a path into a file dialog and accept it.
answer_file_dialog() {
  local id
  id=$(wait_window "$1" 10) || fail "no '$1' dialog"
  wait_screen_still 5 "$(link_mask)" || fail "the '$1' dialog did not settle"
  xdotool windowfocus --sync "$id" 2>/dev/null
  xdotool type --delay 5 "$2"
  xdotool key Return
  for _ in $(seq 100); do [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ] && return 0; sleep 0.05; done
  fail "the '$1' dialog stayed"
}

# The folder browser, the list and the count, the preview.
open_dialog
shot "$WORK/before.png"
click_client 82 68   # ﾌｫﾙﾀﾞで指定...
answer_file_dialog 'ﾌｫﾙﾀﾞをｸﾘｯｸして選択状態にしてから ＯＫ を押してください' "$WORK/pics"
wait_screen_still 5 "$(link_mask)"
read -r x y w h < <(window_place "$DIALOG")
click_client 48 92   # the first entry: red.jpg
for _ in $(seq 50); do  # the preview follows the picture's decode
  shot "$WORK/preview.png"
  red=$(pixel "$WORK/preview.png" $((x + 4 + 258)) $((y + 23 + 100)))
  [ "${red%%,*}" -gt 180 ] && [ "$(echo "$red" | cut -d, -f2)" -lt 60 ] && break
  sleep 0.1
done
cp "$WORK/preview.png" "${E2E_SHOTS:-$WORK}/dialog_preview.png" 2>/dev/null
list_area="160x30+$((x + 4 + 30))+$((y + 23 + 86))"
[ "$(changed_pixels "$WORK/before.png" "$WORK/preview.png" "$list_area")" -gt 50 ] || fail "the list shows no names"
count_area="30x15+$((x + 4 + 146))+$((y + 23 + 61))"
[ "$(changed_pixels "$WORK/before.png" "$WORK/preview.png" "$count_area")" -gt 5 ] || fail "the count is empty"
[ "${red%%,*}" -gt 180 ] && [ "$(echo "$red" | cut -d, -f2)" -lt 60 ] || fail "the preview is not the red picture ($red)"
pass "the chosen folder is listed with its count and previewed"

click_client 388 342  # 設定
dialog_closed || fail "OK did not close"
grep -qx "画像のﾌｫﾙﾀﾞ=$WORK/pics" <(ini_text) || fail "the folder was not stored"
pass "OK stores the folder"

# The next saver shows those pictures.
"$PROG/vortan" /s >"$WORK/saver.log" 2>&1 &
saver=$!
PIDS+=($saver)
wait_window Vortan_Main 10 >/dev/null || fail "no saver"
for _ in $(seq 50); do  # the picture follows the saver's first frames
  shot "$WORK/saver.png"
  top=$(pixel "$WORK/saver.png" 640 150)
  [ "${top%%,*}" -gt 180 ] && [ "$(echo "$top" | cut -d, -f2)" -lt 60 ] && break
  sleep 0.1
done
[ "${top%%,*}" -gt 180 ] && [ "$(echo "$top" | cut -d, -f2)" -lt 60 ] || fail "the saver does not show the picture ($top)"
press_key_until_ended q 5 process_gone "$saver" >/dev/null || fail "the saver did not end"
pass "the next /s shows the chosen pictures"

# The music file in the Open dialog; the link.
open_dialog
click_client 176 426  # MP3、WAV
click_client 266 428  # ﾌｧｲﾙ名
answer_file_dialog 'ﾌｧｲﾙを開く' "$WORK/music/song.MP3"
wait_screen_still 5 "$(link_mask)"
shot "$WORK/music.png"
cp "$WORK/music.png" "${E2E_SHOTS:-$WORK}/dialog_music.png" 2>/dev/null
click_client 224 492  # the link
for _ in $(seq 60); do [ -s "$WORK/opened" ] && break; sleep 0.05; done
grep -q 'https://vortan.example.com/' "$WORK/opened" 2>/dev/null || fail "the link did not reach the desktop's handler"
kill -0 "$DIALOG_PID" || fail "the dialog closed after the link"
pass "the link opens the home page and the dialog stays"
click_client 388 342
dialog_closed || fail "OK did not close"
grep -qx 'BGM区分= 2' <(ini_text) || fail "the music kind was not stored"
grep -qx "BGMﾌｧｲﾙ=$WORK/music/song.MP3" <(ini_text) || fail "the music file was not stored"
pass "MP3、WAV and a file picked in the Open dialog are stored"
expect_nothing_left "the dialogs"
pass "the file dialogs leave nothing behind (session bus: ${E2E_SESSION_BUS:-none})"
