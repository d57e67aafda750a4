#!/usr/bin/env bash
# Installs what Vortan needs, builds it and starts the saver full-screen ("/s"). Without a
# display it runs on a virtual one for a few seconds and saves a picture of it: storm.png.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --target vortan -j"$(nproc)"
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$root/build/vortan" /s
fi

work="$(mktemp -d)"
n=99
while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=":$n"
trap 'kill $desktop $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
# A desktop for the storm to drag round: a colour plasma in a window that covers the screen.
/usr/bin/convert -seed 3 -size 1280x800 plasma:fractal -blur 0x6 -auto-level \
  -fill '#ffffffc0' -draw 'roundrectangle 80,80 560,420 12,12' \
  -fill '#20304080' -draw 'roundrectangle 700,300 1180,700 12,12' "$work/desktop.png"
# A server still starting may refuse the viewer's connection for a moment: it then ends at
# once and is started again.
for _ in 1 2 3 4 5; do
  display -immutable -title desktop -geometry +0+0 "$work/desktop.png" 2>/dev/null &
  desktop=$!
  for _ in $(seq 200); do
    xdotool search --onlyvisible --name '^desktop$' >/dev/null 2>&1 || ! kill -0 "$desktop" 2>/dev/null && break
    sleep 0.05
  done
  kill -0 "$desktop" 2>/dev/null && break
done
sleep 0.5
"$root/build/vortan" /s &
saver=$!
sleep 8
import -window root "$root/storm.png"
xdotool key space
wait "$saver" || true
echo "The saver ran on a virtual display; its picture is in $root/storm.png"
