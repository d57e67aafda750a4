#!/usr/bin/env bash
# Time from a key press to the saver's end while a picture decodes for seconds (a metafile of
# millions of rectangles), over several runs. Prints figures, tests nothing.
# Usage: bench/key_during_decode.sh path/to/vortan [runs]
set -u
vortan="$(readlink -f "${1:?path to vortan}")" runs=${2:-5}
work=$(mktemp -d)
n=190
while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=":$n" SDL_AUDIODRIVER=dummy
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $((($1 >> 16) & 65535)); }
{ le32 7; le16 0x041B; le16 900; le16 900; le16 100; le16 100; } >"$work/records"
for _ in $(seq 22); do cat "$work/records" "$work/records" >"$work/twice"; mv "$work/twice" "$work/records"; done
mkdir -p "$work/slow"
{ le32 $((0x9AC6CDD7)); le16 0; le16 0; le16 0; le16 1000; le16 1000; le16 1000; le32 0
  le16 $((0xCDD7 ^ 0x9AC6 ^ 1000 ^ 1000 ^ 1000))
  le16 1; le16 9; le16 0x0300; le32 $((9 + $(stat -c %s "$work/records") / 2 + 3)); le16 0; le32 7; le16 0
  cat "$work/records"; le32 3; le16 0; } >"$work/slow/b.wmf"
convert -size 64x64 xc:'#20A020' "$work/slow/a.bmp"
cp "$vortan" "$work/vortan"
printf '[Section]\r\n\x89\xE6\x91\x9C\x82\xCC\xCC\xAB\xD9\xC0\xDE=%s\r\n\x96\x6B\x8F\xE3\x82\xB7\x82\xE9\x91\xAC\x82\xB3= 3000\r\n' \
  "$work/slow" >"$work/Vortan.ini"

times=()
for _ in $(seq "$runs"); do
  "$work/vortan" /s >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name '^Vortan_Main$' >/dev/null 2>&1; do sleep 0.02; done
  until pgrep -P "$pid" >/dev/null; do sleep 0.01; done
  sleep 0.5
  start=$(date +%s%N)
  xdotool key space
  while kill -0 "$pid" 2>/dev/null; do sleep 0.001; done
  times+=($(( ($(date +%s%N) - start) / 1000 )))
  wait "$pid" 2>/dev/null
done
printf '%s\n' "${times[@]}" | sort -n | awk '
  { t[NR] = $1; sum += $1 }
  END { printf "key to exit during a slow decode: median %.1f ms, mean %.1f ms, worst %.1f ms (%d runs)\n",
        t[int((NR + 1) / 2)] / 1000, sum / NR / 1000, t[NR] / 1000, NR }'
