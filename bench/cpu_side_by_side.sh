#!/usr/bin/env bash
# The saver beside the lightest XScreenSaver hacks, each on an Xvfb of its own over the same
# textured desktop (the root's background, so the hacks' -root drawing is seen, and the
# screenshot the daemon leaves on the root for their image loader): own CPU, X server CPU
# (% of one core) and frames presented per second, medians of interleaved runs, at 1920x1080
# and 3840x2160; then, for vortan, exec -> first frame, key -> exit and peak RSS. The hacks
# grab the desktop as under the daemon (xscreensaver-getimage on PATH, grabDesktopImages:
# True). Prints figures, tests nothing.
# Usage: bench/cpu_side_by_side.sh path/to/vortan [rounds=5] [seconds=5]   (about four minutes)
# The storm picks its block size at random, so single runs vary a lot: compare medians, and
# the spread (lowest..highest sum) beside them. BENCH_PROGRAMS (default "vortan decayscreen
# swirl") and BENCH_SIZES choose the runs; BENCH_OTHER=path/to/another/vortan adds it as
# "other", interleaved with the rest, to weigh a change against the build before it.
# BENCH_EACH=1 also lists every run's figures, in the order they ran.
# Needs: xvfb, imagemagick, xscreensaver (decayscreen, swirl), libxdamage-dev, libxtst-dev.
set -u
vortan="$(readlink -f "${1:?path to vortan}")"
rounds=${2:-5} seconds=${3:-5}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
hacks=/usr/libexec/xscreensaver
source "$here/lib.sh"

c++ -O2 -o "$work/x_watch" "$here/side_by_side/x_watch.cpp" -lX11 -lXdamage -lXfixes -lXtst ||
  { echo "cannot build the watcher (libxdamage-dev, libxtst-dev?)" >&2; exit 1; }
watch="$work/x_watch"

# The hacks read the user's XScreenSaver choices from $HOME.
mkdir -p "$work/home"
printf 'grabDesktopImages: True\ngrabVideoFrames: False\nchooseRandomImages: False\n' \
  >"$work/home/.xscreensaver"

start_xvfb() {
  bench_display "$1"
  "$watch" texture "$(bench_texture "$1")"
}

# One run: prints "own% xserver% frames/s first_ms key_ms rss_mb".
run() {
  local program=$1 size=$2 pid first start own0 own1 x0 x1 frames key=- rss
  start_xvfb "$size"
  rm -f "$work/ready"
  "$watch" first "$work/ready" >"$work/first" &
  local watcher=$!
  while [ ! -e "$work/ready" ]; do sleep 0.01; done
  start=$(date +%s%N)
  case $program in
    vortan) "$vortan" /s >/dev/null 2>&1 & ;;
    other) "$other" /s >/dev/null 2>&1 & ;;
    *) HOME="$work/home" PATH="$hacks:$PATH" "$hacks/$program" -root >/dev/null 2>&1 & ;;
  esac
  pid=$!
  wait "$watcher"
  first=$(( ($(cat "$work/first") - start) / 1000000 ))
  sleep 2
  own0=$(bench_cpu_ns "$pid") x0=$(bench_cpu_ns "$bench_xvfb")
  frames=$("$watch" count "$seconds")
  own1=$(bench_cpu_ns "$pid") x1=$(bench_cpu_ns "$bench_xvfb")
  rss=$(awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status")
  case $program in vortan | other) key=$("$watch" key "$pid") ;; *) kill "$pid" ;; esac
  wait "$pid" 2>/dev/null
  bench_display_stop
  awk -v o=$((own1 - own0)) -v x=$((x1 - x0)) -v f="$frames" -v s="$seconds" \
      -v first="$first" -v key="$key" -v rss="$rss" \
    'BEGIN { printf "%.2f %.2f %.1f %d %s %s\n", o / s / 1e7, x / s / 1e7, f / s, first, key, rss }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

read -r -a programs <<<"${BENCH_PROGRAMS:-vortan decayscreen swirl}"
other="${BENCH_OTHER:+$(readlink -f "$BENCH_OTHER")}"
[ -n "$other" ] && programs+=(other)
read -r -a sizes <<<"${BENCH_SIZES:-1920x1080 3840x2160}"
for size in "${sizes[@]}"; do
  for round in $(seq "$rounds"); do
    for program in "${programs[@]}"; do
      run "$program" "$size" >>"$work/$program-$size"
      [ -n "${BENCH_EACH:-}" ] && echo "$program $size $(tail -1 "$work/$program-$size")" >>"$work/each"
    done
  done
done

printf '%-12s %-10s %8s %8s %8s %13s %9s | %9s %9s %8s\n' program size own% X% sum% \
  sum_spread frames/s first_ms key_ms rss_MB
for size in "${sizes[@]}"; do
  for program in "${programs[@]}"; do
    f="$work/$program-$size"
    col() { awk -v c="$1" '{ print $c }' "$f" | median; }
    own=$(col 1) x=$(col 2)
    # The sum of each run, not the sum of the medians, for the spread and the verdict.
    awk '{ print $1 + $2 }' "$f" | sort -g >"$f.sums"
    sum=$(median <"$f.sums")
    echo "$sum" >"$work/sum-$program-$size"
    printf '%-12s %-10s %8.2f %8.2f %8.2f %13s %9.1f | %9s %9s %8s\n' "$program" "$size" "$own" \
      "$x" "$sum" "$(head -1 "$f.sums")..$(tail -1 "$f.sums")" "$(col 3)" "$(col 4)" \
      "$(case $program in vortan | other) col 5 ;; *) echo - ;; esac)" "$(col 6)"
  done
done
echo "medians of $rounds interleaved runs, $seconds s each; % of one core"
if [ -n "${BENCH_EACH:-}" ]; then
  echo "each run: program size own% X% frames/s first_ms key_ms rss_MB"
  cat "$work/each"
fi
# The goal: vortan's median sum at most decayscreen's at 1080p and below it at 4K.
for size in "${sizes[@]}"; do
  [ -e "$work/sum-vortan-$size" ] && [ -e "$work/sum-decayscreen-$size" ] || continue
  awk -v v="$(cat "$work/sum-vortan-$size")" -v d="$(cat "$work/sum-decayscreen-$size")" \
      -v size="$size" 'BEGIN { printf "%s: vortan %.2f vs decayscreen %.2f (%+.2f): %s\n", size, v, d,
        v - d, (v < d || (v == d && size == "1920x1080")) ? "vortan lighter" : "vortan heavier" }'
done
