#!/usr/bin/env bash
# The Wayland saver's memory while the compositor sends it no frame callback: its output is a
# nested sway's, whose window in the headless sway round it goes to another workspace (the
# nested sway then draws nothing and calls no frame back). Prints the resident memory every
# 15 s and whether a key still ends the saver once the output shows again; tests nothing.
# Usage: bench/wayland_hidden_memory.sh path/to/vortan [seconds=120]   (a little longer than that)
# Needs: sway, swaybg, wtype, grim, imagemagick.
set -u
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../tests/e2e/lib.sh"
source "$here/../tests/e2e/wayland_lib.sh"
seconds=${2:-120}

make_wallpaper "$WORK/outer.png" 1600x600 3
start_sway 1600x600 "$WORK/outer.png" 'for_window [app_id="wlroots"] floating enable'
make_wallpaper "$WORK/wall.png" 640x480 7
start_nested_sway 640x480 "$WORK/wall.png"
start_vortan /s
expect_wallpaper_then_storm "0,0 640x480" hidden >/dev/null
pid=$(program_pid)
swaymsg -s "$OUTER_SWAYSOCK" -q '[title="wlroots - WL-1"] move to workspace 9'
for ((t = 0; t <= seconds; t += 15)); do
  printf 'hidden %4d s  resident %6d kB\n' "$t" "$(awk '/^VmRSS/{print $2}' "/proc/$pid/status")"
  [ "$t" -lt "$seconds" ] && sleep 15
done
swaymsg -s "$OUTER_SWAYSOCK" -q 'workspace 9'
press_key Escape
echo "a key after the output showed again: status $(wait_exit 3)"
