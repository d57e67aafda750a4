# Shared steps of the benchmark scripts: a virtual display of their own for the run, and the
# key-to-exit timing. Usage: source bench/lib.sh; bench_display WIDTHxHEIGHT
# (sets DISPLAY and $bench_xvfb; $work is the run's scratch folder).
bench_lib_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=../scripts/lib/xvfb.sh
source "$bench_lib_dir/../scripts/lib/xvfb.sh"
# shellcheck source=../scripts/lib/saver.sh
source "$bench_lib_dir/../scripts/lib/saver.sh"
# shellcheck source=../scripts/lib/settings.sh
source "$bench_lib_dir/../scripts/lib/settings.sh"
work=$(mktemp -d)
bench_xvfb=""
trap '[ -n "$bench_xvfb" ] && kill "$bench_xvfb" 2>/dev/null; rm -rf "$work"' EXIT

# A display number given after the size, as callers once chose one, is ignored: the server
# picks a free one itself.
bench_display() {
  xvfb_start "$1x24" "$work/xvfb.log" || exit 1
  bench_xvfb=$XVFB_PID
}

# The desktop picture of a run at WIDTHxHEIGHT, made once: a colour plasma with some
# structure, made small and scaled up. Prints its path (a .ppm).
bench_texture() {
  local size=$1 file="$work/desktop-$1.ppm"
  [ -s "$file" ] || /usr/bin/convert -seed 7 -size 480x270 plasma:fractal -blur 0x2 -auto-level \
    -resize "$size!" -depth 8 -fill '#ffffffa0' -draw 'roundrectangle 10%,10% 45%,40% 12,12' "$file"
  echo "$file"
}

# Time on a CPU of every thread of the processes named, in ns.
bench_cpu_ns() {
  local total=0 pid t ns
  for pid in "$@"; do
    for t in /proc/"$pid"/task/*/schedstat; do
      read -r ns _ <"$t" 2>/dev/null && total=$((total + ns))
    done
  done
  echo "$total"
}

bench_display_stop() {
  [ -n "$bench_xvfb" ] && { kill "$bench_xvfb" 2>/dev/null; wait "$bench_xvfb" 2>/dev/null; }
  bench_xvfb=""
}

# Times from a key press to the end of the saver over $1 runs of "$2 /s": each run presses
# the key once the window shows and the command $3 (given the saver's pid) has returned.
# Prints the median, mean and worst, introduced by $4.
bench_key_to_exit() {
  local runs=$1 program=$2 ready=$3 label=$4 pid times=()
  for _ in $(seq "$runs"); do
    "$program" /s >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name '^Vortan_Main$' >/dev/null 2>&1; do sleep 0.02; done
    "$ready" "$pid"
    times+=("$(press_key_until_ended space 60 process_gone "$pid")")
    wait "$pid" 2>/dev/null
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v label="$label" '
    { t[NR] = $1; sum += $1 }
    END { printf "%s: median %.1f ms, mean %.1f ms, worst %.1f ms (%d runs)\n",
          label, t[int((NR + 1) / 2)] / 1000, sum / NR / 1000, t[NR] / 1000, NR }'
}
