# With a picture folder in the settings, the saver opens on the first picture of the order,
# and the end of a storm reveals the next one (a small screen and the fastest climb keep it short).
source "$(dirname "$0")/lib.sh"
start_display 320 240
paint_desktop
use_private_copy
mkdir -p "$WORK/pictures"
"$IM_CONVERT" -size 320x240 xc:'#E01010' BMP3:"$WORK/pictures/a.bmp"
"$IM_CONVERT" -size 320x240 xc:'#1030E0' -quality 95 "$WORK/pictures/b.jpg"
write_settings "画像ﾁｪﾝｼﾞ= 0" "画像のｻｲｽﾞ= 1" "画像のﾌｫﾙﾀﾞ=$WORK/pictures" "北上する速さ= 100"

# "r,g,b" of a pixel far from the eye, which starts at the bottom middle; and whether it is near blue.
colour_at_top() {
  shot "$WORK/now.png"
  pixel "$WORK/now.png" 12 12
}
is_blue() { IFS=, read -r r g b <<<"$1"; [ "$b" -gt 180 ] && [ "$r" -lt 60 ] && [ "$g" -lt 90 ]; }

start_vortan /s
wait_window Vortan_Main >/dev/null || fail "no saver window"
wait_for_red_at 12 12 || fail "the first picture is not on screen when the window shows ($r,$g,$b)"
# The fitted picture sits inside a black frame 4 pixels wide.
shot "$WORK/frame.png"
frame=$(pixel "$WORK/frame.png" 1 1)
[ "$frame" = "0,0,0" ] || fail "no black frame round the fitted picture ($frame)"
pass "the first picture is on screen when the window shows"

# The eye reaches the top after 240 passes; the reveal then brings the second picture.
revealed=0
for _ in $(seq 150); do
  sleep 0.2
  now=$(colour_at_top)
  is_blue "$now" && { revealed=1; break; }
done
[ "$revealed" = 1 ] || fail "the next picture was not revealed after the storm ($now)"
pass "the storm's end revealed the next picture"

key_ends_program space 5 "the saver did not end"
pass "a key ended the saver"
