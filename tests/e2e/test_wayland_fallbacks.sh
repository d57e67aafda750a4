# The saver on a compositor with neither the layer shell nor the screen copy (a headless
# weston, as GNOME offers neither): an ordinary full-screen window that covers the output,
# panel and all, on black or on the folder's first picture in place of the desktop, with one
# line on stderr for each thing missing; with no seat to end it by, a termination ends it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"

start_weston 640x480
for _ in $(seq 50); do
  weston_shot "$WORK/desktop.png" && [ "$(pixels_unlike "$WORK/desktop.png" 0,0,0)" -gt 100000 ] && break
  sleep 0.1
done
[ "$(pixels_unlike "$WORK/desktop.png" 0,0,0)" -gt 100000 ] || fail "weston shows no desktop"
use_private_copy
mkdir -p "$WORK/pictures"
"$IM_CONVERT" -size 640x480 xc:'#E01010' BMP3:"$WORK/pictures/a.bmp"

# the case | settings (none, or a folder whose one picture fills the screen at its own size) |
# the colour that covers the output | what stands for the desktop
while IFS='|' read -r name folder colour instead <&3; do
  if [ -n "$folder" ]; then write_settings "画像のｻｲｽﾞ= 0" "画像のﾌｫﾙﾀﾞ=$folder"; else write_settings; fi
  start_vortan /s
  unlike=-1
  for _ in $(seq 50); do
    sleep 0.1
    weston_shot "$WORK/saver.png" || continue
    unlike=$(pixels_unlike "$WORK/saver.png" "$colour")
    [ "$unlike" = 0 ] && break
  done
  cp "$WORK/saver.png" "${E2E_SHOTS:-$WORK}/wayland-weston-$name.png" 2>/dev/null
  [ "$unlike" = 0 ] || fail "on $instead the window does not cover the output ($unlike pixels differ)"
  expected="vortan: this compositor has no layer shell (zwlr_layer_shell_v1): the saver is an ordinary full-screen window
vortan: this compositor offers no screen copy (zwlr_screencopy_manager_v1): the saver starts on $instead in place of the desktop"
  [ "$(cat "$WORK/out.log")" = "$expected" ] || fail "on $instead stderr is not the two lines: $(cat "$WORK/out.log")"
  kill -TERM "$(program_pid)"
  status=$(wait_exit 3)
  [ "$status" = 143 ] || fail "a termination did not end the saver on $instead (status $status)"
  for _ in $(seq 30); do
    weston_shot "$WORK/after.png" && [ "$(pixels_unlike "$WORK/after.png" "$colour")" -gt 100000 ] && break
    sleep 0.1
  done
  [ "$(pixels_unlike "$WORK/after.png" "$colour")" -gt 100000 ] || fail "the window stayed after the end ($instead)"
  pass "a full-screen window covers the output on $instead, says so, and a termination ends it"
done 3<<CASES
black||0,0,0|black
picture|$WORK/pictures|224,16,16|the folder's first picture
CASES
