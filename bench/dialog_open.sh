#!/usr/bin/env bash
# Time from "/c" to the settings dialog's window on a folder of the most pictures a list
# holds (32 767), and the same with the picture kinds toggled off and on. Prints figures.
# Usage: bench/dialog_open.sh path/to/vortan [pictures]
set -u
vortan="$(readlink -f "${1:?path to vortan}")" count=${2:-32767}
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
bench_display 1280x1024 170
export SDL_AUDIODRIVER=dummy

mkdir "$work/prog" "$work/pictures"
cp "$vortan" "$work/prog/vortan"
(cd "$work/pictures" && seq -f 'Photo %05g.jpg' 1 "$count" | xargs -d '\n' touch)
printf '[Section]\r\n\x89\xE6\x91\x9C\x82\xCC\xCC\xAB\xD9\xC0\xDE=%s\r\n' "$work/pictures" >"$work/prog/Vortan.ini"

for run in 1 2 3; do
  start=$(date +%s%N)
  "$work/prog/vortan" /c >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name '^Vortanの設定$' >/dev/null 2>&1; do sleep 0.01; done
  echo "dialog open on $count pictures, run $run: $(( ($(date +%s%N) - start) / 1000000 )) ms"
  kill "$pid"
  wait "$pid" 2>/dev/null
done
