# Vortan.scr "/s" with a picture folder, under Wine: the program decodes the user's picture
# in a decoder process of its own, the picture is on screen when the saver window shows, and
# no decoder is left once a key has ended the saver.
source "$(dirname "$0")/lib.sh"
use_private_copy
mkdir -p "$WORK/pictures"
"$IM_CONVERT" -size 800x600 xc:'#E01010' BMP3:"$WORK/pictures/a.bmp"
write_settings "画像ﾁｪﾝｼﾞ= 0" "画像のｻｲｽﾞ= 1" "画像のﾌｫﾙﾀﾞ=Z:${WORK//\//\\}\\pictures" "北上する速さ= 100"

# This test's own decoders: the unit tests may be running theirs at the same time.
decoders() { pgrep -fc -- "$(basename "$WORK").*--vortan-decode-picture" || true; }

start_vortan /s
wait_window Vortan_Main >/dev/null || fail "no saver window"
wait_for_red_at 12 12 || fail "the picture is not on screen ($r,$g,$b)"
cp "$WORK/red.png" "${E2E_SHOTS:-$WORK}/wine_pictures.png" 2>/dev/null
pass "the user's picture, decoded by the program's own decoder process, is on screen"

key_ends_program space 3 "a key did not end the saver with status 0"
left=1
for _ in $(seq 20); do
  left=$(decoders)
  [ "$left" = 0 ] && break
  sleep 0.1
done
[ "$left" = 0 ] || fail "$left decoder processes outlived the saver"
pass "the saver ended and left no decoder behind"
