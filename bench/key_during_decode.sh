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

# The second picture is decoding once the decoder process is there.
decoding() {
  until pgrep -P "$1" >/dev/null; do sleep 0.01; done
  sleep 0.5
}
bench_key_to_exit "$runs" "$work/vortan" decoding "key to exit during a slow decode"
