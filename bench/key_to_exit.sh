#!/usr/bin/env bash
# Key-to-exit latency of the running saver under Xvfb: time from an xdotool key press to the
# end of the process, over several runs. Prints figures, tests nothing.
# Usage: bench/key_to_exit.sh path/to/vortan [runs] [WxH]
set -u
vortan="$(readlink -f "${1:?path to vortan}")" runs=${2:-10} size=${3:-1920x1080}
n=150
while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
export DISPLAY=":$n"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
times=()
for _ in $(seq "$runs"); do
  "$vortan" /s >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name '^Vortan_Main$' >/dev/null 2>&1; do sleep 0.02; done
  sleep 1
  start=$(date +%s%N)
  xdotool key space
  while kill -0 "$pid" 2>/dev/null; do sleep 0.001; done
  times+=($(( ($(date +%s%N) - start) / 1000 )))
done
printf '%s\n' "${times[@]}" | sort -n | awk -v size="$size" '
  { t[NR] = $1; sum += $1 }
  END { printf "key to exit at %s: median %.1f ms, mean %.1f ms, worst %.1f ms (%d runs)\n",
        size, t[int((NR + 1) / 2)] / 1000, sum / NR / 1000, t[NR] / 1000, NR }'
