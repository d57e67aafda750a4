# Outputs taken away while the saver runs (a nested sway, whose outputs are windows of a
# headless one): when a copy's output goes, that copy ends quietly and the saver goes on; when
# the saver's own output goes, it starts again on the one left. Either way no copy stays,
# nothing reaches stderr, the output left keeps its storm, and a key still ends it all.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"

make_wallpaper "$WORK/outer.png" 1600x600 3
start_sway 1600x600 "$WORK/outer.png" 'for_window [app_id="wlroots"] floating enable'
make_wallpaper "$WORK/wall-a.png" 640x480 7
make_wallpaper "$WORK/wall-b.png" 640x480 11
start_nested_sway 640x480 "$WORK/wall-a.png"
add_nested_output WL-2 640x480 640 "$WORK/wall-b.png"

copies() { pgrep -P "$(program_pid)" -c -x vortan; }

# Most of the bottom centre of the output at $1 ("X,Y WxH") no longer shows its wallpaper $2.
expect_storm_at() {
  local place=$1 wallpaper=$2 changed=0 size=$((640 / 3 * (480 / 4)))
  "$IM_CONVERT" "$wallpaper" "$WORK/wallpaper.ppm"
  for _ in $(seq 40); do
    grim -g "$place" -t ppm "$WORK/left.ppm"
    changed=$(changed_pixels "$WORK/wallpaper.ppm" "$WORK/left.ppm" "213x120+213+360")
    [ "$changed" -gt $((size / 2)) ] && return 0
    sleep 0.25
  done
  fail "no storm on the output left at $place ($changed of $size)"
}

# the output taken away | the output left: its name, place and wallpaper; the saver covers
# the first output there is, a copy each other one
while read -r gone left place wallpaper <&3; do
  place=${place/_/ }
  start_vortan /s
  expect_wallpaper_then_storm "0,0 640x480" "first-$gone" >/dev/null
  expect_wallpaper_then_storm "640,0 640x480" "second-$gone" >/dev/null
  [ "$(copies)" = 1 ] || fail "not one copy before $gone went but $(copies)"
  saver=$(program_pid)
  remove_nested_output "$gone"
  for _ in $(seq 100); do [ "$(copies)" = 0 ] && break; sleep 0.05; done
  [ "$(copies)" = 0 ] || fail "a copy stayed after $gone went"
  [ -s "$WORK/status" ] && fail "the saver ended when $gone went (status $(cat "$WORK/status"))"
  [ "$(program_pid)" = "$saver" ] || fail "the saver is another process after $gone went"
  expect_storm_at "$place" "$wallpaper"
  grep -q . "$WORK/out.log" && fail "the saver wrote to stderr when $gone went: $(head -3 "$WORK/out.log")"
  press_key Escape
  status=$(wait_exit 3)
  [ "$status" = 0 ] || fail "a key did not end the saver after $gone went (got $status)"
  wait_for_wallpaper 640x480 "$wallpaper" "${place%%,*}" || fail "the saver's surface stayed on $left"
  pass "$gone taken away: the saver went on alone on $left, and a key ended it"
  if [ "$gone" = WL-2 ]; then add_nested_output WL-3 640x480 640 "$WORK/wall-b.png"; fi
done 3<<CASES
WL-2 WL-1 0,0_640x480 $WORK/wall-a.png
WL-1 WL-3 640,0_640x480 $WORK/wall-b.png
CASES
