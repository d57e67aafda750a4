#!/usr/bin/env bash
# Time from a key press to the saver's end while a picture decodes for seconds (a metafile of
# millions of rectangles), over several runs. Prints figures, tests nothing.
# Usage: bench/key_during_decode.sh path/to/vortan [runs]
set -u
vortan="$(readlink -f "${1:?path to vortan}")" runs=${2:-5}
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
bench_display 640x480
export SDL_AUDIODRIVER=dummy

source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/slow_metafile.sh"
mkdir -p "$work/slow"
write_slow_metafile "$work/slow/b.wmf" "$work"
convert -size 64x64 xc:'#20A020' "$work/slow/a.bmp"
cp "$vortan" "$work/vortan"
write_settings_file "$work/Vortan.ini" "画像のﾌｫﾙﾀﾞ=$work/slow" "北上する速さ= 3000"

# The second picture is decoding once the decoder process is there.
decoding() {
  until pgrep -P "$1" >/dev/null; do sleep 0.01; done
  sleep 0.5
}
bench_key_to_exit "$runs" "$work/vortan" decoding "key to exit during a slow decode"
