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

# shellcheck source=lib/xvfb.sh
source "$root/scripts/lib/xvfb.sh"
# shellcheck source=lib/saver.sh
source "$root/scripts/lib/saver.sh"
work="$(mktemp -d)"
desktop="" XVFB_PID=""
trap 'kill $desktop $XVFB_PID 2>/dev/null; rm -rf "$work"' EXIT
xvfb_start 1280x800x24 "$work/xvfb.log"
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
press_key_until_ended space 10 process_gone "$saver" >/dev/null || echo "a key did not end the saver" >&2
wait "$saver" || true
echo "The saver ran on a virtual display; its picture is in $root/storm.png"
