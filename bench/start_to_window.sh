#!/usr/bin/env bash
# Time from exec to the visible window of the saver ("/s") and of the settings dialog ("/c"),
# with no picture folder, a folder of one picture and one of many (32 767, the most a list
# holds). The first picture in the order is a real one, so its load is part of the saver's start.
# The dialog's time is also split at its opening zoom, whose caption bar is a window of the
# program: exec to the bar, and the bar to the dialog.
# Usage: bench/start_to_window.sh path/to/vortan [pictures] [runs]
set -u
vortan="$(readlink -f "${1:?path to vortan}")" count=${2:-32767} runs=${3:-7}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/lib.sh"
bench_display 1280x1024 180
export SDL_AUDIODRIVER=dummy

picture="$here/../src/resources/preview_still.jpg"
mkdir "$work/prog" "$work/one" "$work/many"
cp "$vortan" "$work/prog/vortan"
cp "$picture" "$work/one/Photo 00001.jpg"
(cd "$work/many" && seq -f 'Photo %05g.jpg' 2 "$count" | xargs -d '\n' touch)
cp "$picture" "$work/many/Photo 00001.jpg"

# The settings file with the picture folder $1 (empty: none); the key is 画像ﾌｫﾙﾀﾞ in Shift-JIS.
use_folder() {
  printf '[Section]\r\n\x89\xE6\x91\x9C\x82\xCC\xCC\xAB\xD9\xC0\xDE=%s\r\n' "$1" >"$work/prog/Vortan.ini"
}

# Milliseconds from exec of "vortan $1" to a visible window titled $2, over $runs runs:
# median and worst, introduced by $3.
time_to_window() {
  local role=$1 title=$2 label=$3 start pid times=()
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$work/prog/vortan" "$role" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do
      kill -0 "$pid" 2>/dev/null || { echo "$label the program ended without a window" >&2; return 1; }
    done
    times+=($(( ($(date +%s%N) - start) / 1000 )))
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    # A window left until the server has seen the end would send the next start away at once.
    while xdotool search --name '^Vortan(_Main|の設定)$' >/dev/null 2>&1; do sleep 0.01; done
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v label="$label" '
    { t[NR] = $1 }
    END { printf "%-28s median %6.1f ms, best %6.1f ms, worst %6.1f ms (%d runs)\n",
          label, t[int((NR + 1) / 2)] / 1000, t[1] / 1000, t[NR] / 1000, NR }'
}

# Medians over $runs runs of "vortan /c": exec to the zoom's caption bar, and the bar to the
# dialog (the zoom's flight and the dialog's showing, which follows it within a step of the
# polling); introduced by $1.
time_dialog_split() {
  local label=$1 start pid bar shown lines=()
  for _ in $(seq "$runs"); do
    start=$(date +%s%N) bar=""
    "$work/prog/vortan" /c >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name '^Vortanの設定$' >/dev/null 2>&1; do
      kill -0 "$pid" 2>/dev/null || { echo "$label the program ended without a window" >&2; return 1; }
      # Until the dialog shows, the bar is the one window of the program that can be seen.
      [ -z "$bar" ] && xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 && bar=$(date +%s%N)
    done
    shown=$(date +%s%N)
    [ -n "$bar" ] || bar=$shown
    lines+=("$(( (bar - start) / 1000 )) $(( (shown - bar) / 1000 ))")
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    while xdotool search --name '^Vortan(_Main|の設定)$' >/dev/null 2>&1; do sleep 0.01; done
  done
  printf '%-28s exec to zoom %6.1f ms, zoom to dialog %6.1f ms (medians, %d runs)\n' "$label" \
    "$(median_ms 1 "${lines[@]}")" "$(median_ms 2 "${lines[@]}")" "$runs"
}

# The median in ms of column $1 of the lines after it, which hold microseconds.
median_ms() {
  local column=$1
  shift
  printf '%s\n' "$@" | awk -v c="$column" '{ print $c }' | sort -n |
    awk '{ t[NR] = $1 } END { printf "%.1f", t[int((NR + 1) / 2)] / 1000 }'
}

for folder in none one many; do
  case $folder in
    none) use_folder "" ; what="no folder" ;;
    one) use_folder "$work/one" ; what="1 picture" ;;
    many) use_folder "$work/many" ; what="$count pictures" ;;
  esac
  time_to_window /s 'Vortan_Main' "/s, $what:"
  time_to_window /c 'Vortanの設定' "/c, $what:"
  time_dialog_split "/c, $what, split:"
done
