# The saver on a turned or mirrored output (sway's "output ... transform"): the storm starts on
# the desktop exactly as the user saw it, the whole output covered, not turned, cut or black
# in part. The wallpaper's halves differ, so that any turn shows.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"

"$IM_CONVERT" \( -seed 3 -size 512x576 plasma:orange-yellow \) \( -seed 5 -size 512x576 plasma:navy-cyan \) \
  +append -blur 0x2 "$WORK/halves.png"
start_sway 1024x576 "$WORK/halves.png"
start_test_devices desk

# Waits until the output shows the wallpaper at its logical size $1 (WxH): screenshots of
# that size, the same twice running (swaybg has drawn it anew for the turned output), the
# halves' colours side by side (orange left, blue right) or above each other.
wait_for_turned_desktop() {
  local size=$1 width=${1%x*} height=${1#*x}
  rm -f "$WORK/desktop.ppm"
  for _ in $(seq 100); do
    sleep 0.05
    mv "$WORK/desktop.ppm" "$WORK/desktop-last.ppm" 2>/dev/null
    wayland_shot "$WORK/desktop.ppm"
    [ "$("$IM_CONVERT" "$WORK/desktop.ppm" -format '%wx%h' info:)" = "$size" ] && [ -e "$WORK/desktop-last.ppm" ] &&
      [ "$(compare -metric AE "$WORK/desktop.ppm" "$WORK/desktop-last.ppm" null: 2>&1 | cut -d' ' -f1)" = 0 ] && return 0
  done
  return 1
}

# Pixels of the screenshot $1 near black.
black_pixels() {
  "$IM_CONVERT" "$1" -fuzz 8% -fill white +opaque black -fill black -opaque black -format '%[fx:int(w*h*(1-mean))]' info:
}

for turn in normal 90 180 270 flipped flipped-90 flipped-180 flipped-270; do
  case $turn in *90 | *270) size=576x1024 ;; *) size=1024x576 ;; esac
  w=${size%x*} h=${size#*x}
  swaymsg -q output HEADLESS-1 transform "$turn" || fail "sway cannot turn its output $turn"
  wait_for_turned_desktop "$size" || fail "$turn: sway does not show the wallpaper at $size"
  cp "$WORK/desktop.ppm" "$WORK/$turn-desktop.ppm"
  start_vortan /s
  # The storm runs once the bottom centre churns; what it has not reached yet (the top half,
  # cell by cell of a coarse grid) is still the desktop as it was, and nothing is black.
  region="$((w / 3))x$((h / 4))+$((w / 3))+$((h * 3 / 4))" area=$((w / 3 * (h / 4))) churned=0
  for _ in $(seq 40); do
    wayland_shot "$WORK/$turn-saver.ppm"
    churned=$(changed_pixels "$WORK/$turn-desktop.ppm" "$WORK/$turn-saver.ppm" "$region")
    [ "$churned" -gt $((area / 10)) ] && break
    sleep 0.1
  done
  [ "$churned" -gt $((area / 10)) ] || fail "$turn: the storm did not start ($churned of $area pixels changed)"
  cp "$WORK/$turn-saver.ppm" "${E2E_SHOTS:-$WORK}/wayland-turn-$turn.ppm" 2>/dev/null
  for shot in desktop saver; do
    "$IM_CONVERT" "$WORK/$turn-$shot.ppm" -crop "${w}x$((h / 2))+0+0" +repage -scale 8x8! "$WORK/$turn-$shot-cells.png"
  done
  cells=$(compare -metric AE -fuzz 12% "$WORK/$turn-desktop-cells.png" "$WORK/$turn-saver-cells.png" null: 2>&1 | cut -d' ' -f1)
  [ "$cells" -lt 16 ] || fail "$turn: the saver did not start on the desktop as shown ($cells of 64 cells of the top half differ)"
  black=$(black_pixels "$WORK/$turn-saver.ppm")
  [ "$black" -lt $((w * h / 200)) ] || fail "$turn: $black pixels of the saver's output are black"
  devices_do desk key Escape
  status=$(wait_exit 3)
  [ "$status" = 0 ] || fail "$turn: a key did not end the saver (got $status)"
  pass "$turn: the storm started on the desktop as shown ($cells of 64 cells differ, $black black pixels)"
done
