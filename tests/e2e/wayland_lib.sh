# Shared steps of the Wayland tests: a headless sway of our own (run as nobody: sway refuses
# to run as root) with a wallpaper worth capturing, screenshots with grim, keys with wtype.
# Sourced after lib.sh.

# Starts sway with HEADLESS-1 at $1 (WxH) over the wallpaper $2; waits until it shows it.
start_sway() {
  local size=$1 wallpaper=$2
  FIRST_OUTPUT_SIZE=$size FIRST_WALLPAPER=$wallpaper
  chmod 711 "$WORK"
  chmod 644 "$wallpaper"
  mkdir -p "$WORK/xdg" && chmod 700 "$WORK/xdg" && chown 65534:65534 "$WORK/xdg"
  printf 'xwayland disable\ndefault_border none\noutput HEADLESS-1 mode %s position 0 0 bg %s fill\n' \
    "$size" "$wallpaper" >"$WORK/sway.config"
  chmod 644 "$WORK/sway.config"
  XDG_RUNTIME_DIR="$WORK/xdg" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    setpriv --reuid=65534 --regid=65534 --clear-groups sway -c "$WORK/sway.config" >"$WORK/sway.log" 2>&1 &
  PIDS+=($!)
  export XDG_RUNTIME_DIR="$WORK/xdg" WAYLAND_DISPLAY=wayland-1
  unset DISPLAY QT_QPA_PLATFORM
  for _ in $(seq 200); do
    SWAYSOCK=$(ls "$WORK"/xdg/sway-ipc.*.sock 2>/dev/null | head -1)
    [ -n "$SWAYSOCK" ] && [ -S "$WORK/xdg/wayland-1" ] && break
    sleep 0.05
  done
  export SWAYSOCK
  [ -n "$SWAYSOCK" ] || fail "sway did not start: $(tail -3 "$WORK/sway.log")"
  wait_for_wallpaper "$size" "$wallpaper" || fail "sway shows no wallpaper"
}

# Waits (about 5 s) until the screen's centre shows the wallpaper $2 of an output $1 (WxH,
# device pixels), whose left edge is $3 (0) in the compositor's logical pixels, at scale $4 (1).
wait_for_wallpaper() {
  local size=$1 wallpaper=$2 left=${3:-0} scale=${4:-1} width height want got
  width=${size%x*} height=${size#*x}
  want=$(pixel "$wallpaper" $((width / 2)) $((height / 2)))
  for _ in $(seq 100); do
    got=$(wayland_pixel "$((left + width / 2 / scale)),$((height / 2 / scale))" 2>/dev/null)
    same_colour "$want" "$got" && return 0
    sleep 0.05
  done
  return 1
}

# Two "r,g,b" colours within a few steps of each other.
same_colour() {
  local r1 g1 b1 r2 g2 b2
  IFS=, read -r r1 g1 b1 <<<"$1"
  IFS=, read -r r2 g2 b2 <<<"$2"
  [ -n "$r2" ] && [ $(( (r1 - r2) ** 2 + (g1 - g2) ** 2 + (b1 - b2) ** 2 )) -lt 64 ]
}

# A second headless output, $1 (WxH) placed right of the first at x = $2, wallpaper $3.
add_output() {
  swaymsg -q create_output || fail "no second output"
  swaymsg -q output HEADLESS-2 mode "$1" position "$2" 0 bg "$3" fill || fail "cannot place HEADLESS-2"
  wait_for_wallpaper "$1" "$3" "$2" || fail "HEADLESS-2 shows no wallpaper"
  # sway starts its wallpaper program again for the new output: the first one's comes back too.
  wait_for_wallpaper "$FIRST_OUTPUT_SIZE" "$FIRST_WALLPAPER" || fail "HEADLESS-1 lost its wallpaper"
}

# A screenshot of everything sway shows (PPM: PNG costs grim most of a second).
wayland_shot() { grim -t ppm "$1"; }
# One pixel as "r,g,b", straight from the compositor.
wayland_pixel() {
  grim -g "$1 1x1" -t ppm - | "$IM_CONVERT" - -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:
}

# A wallpaper of colours that shows every move, $2 (WxH), into $1.
make_wallpaper() {
  "$IM_CONVERT" -seed "${3:-7}" -size "$2" plasma:fractal -blur 0x3 -auto-level "$1"
}

# Sends one key from a virtual keyboard; the pause lets sway take the keyboard first (a key
# sent the moment the keyboard appears is lost).
press_key() { wtype -s 300 -k "${1:-Escape}"; }
