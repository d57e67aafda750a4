#!/usr/bin/env bash
# Time from a key press to the saver's end while a picture decodes for seconds (a metafile of
# millions of rectangles), over several runs. Prints figures, tests nothing.
# Usage: bench/key_during_decode.sh path/to/vortan [runs]
set -u
vortan="$(readlink -f "${1:?path to vortan}")" runs=${2:-5}
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
bench_display 640x480 190
export SDL_AUDIODRIVER=dummy

source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/slow_metafile.sh"
mkdir -p "$work/slow"
write_slow_metafile "$work/slow/b.wmf" "$work"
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
