#!/usr/bin/env bash
# The saver on its own Wayland overlay (a headless sway, pixman renderer) beside the X path
# (an Xvfb) on the same desktop picture and the same storm: own CPU, display server CPU (% of
# one core), passes and frames per second, exec -> first frame, key -> exit; medians of
# interleaved runs at 1920x1080 and 3840x2160. Prints figures, tests nothing.
# Usage: bench/wayland_side_by_side.sh path/to/vortan [rounds=3] [seconds=5]   (about 3 minutes)
# Each run draws its storm's block size at random, and the copies' cost goes with the blocks'
# area (one run can cost five times another): compare medians of 7 rounds or more.
# Wayland: CPU is sampled first, then the frames are counted (each counted frame costs sway a
# read of the whole output); passes are the pump's polls of the compositor's socket (the
# zero-timeout ppoll of each pass's pump), counted with strace. Key -> exit is timed from
# the moment wtype sends the key: its 300 ms wait with its keyboard made, and its own start
# and end (timed alone just before), come off.
# BENCH_SIZES chooses the sizes. Needs: xvfb, sway, swaybg, wtype, strace, imagemagick,
# libwayland-dev, libxdamage-dev, libxtst-dev.
set -u
vortan="$(readlink -f "${1:?path to vortan}")"
rounds=${2:-3} seconds=${3:-5}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/lib.sh"
sway_pid=""
trap '[ -n "$bench_xvfb" ] && kill "$bench_xvfb" 2>/dev/null; [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null; rm -rf "$work"' EXIT

c++ -O2 -o "$work/x_watch" "$here/side_by_side/x_watch.cpp" -lX11 -lXdamage -lXfixes -lXtst ||
  { echo "cannot build the X watcher (libxdamage-dev, libxtst-dev?)" >&2; exit 1; }
protocol="$here/../src/platform/wayland/protocols/wlr-screencopy-unstable-v1.xml"
mkdir -p "$work/glue"
wayland-scanner client-header "$protocol" "$work/glue/wlr-screencopy-unstable-v1-client.h" &&
  wayland-scanner private-code "$protocol" "$work/glue/screencopy.c" &&
  cc -O2 -c -o "$work/glue/screencopy.o" "$work/glue/screencopy.c" &&
  c++ -O2 -std=c++20 -I"$work/glue" -o "$work/wl_watch" "$here/side_by_side/wl_watch.cpp" \
    "$work/glue/screencopy.o" -lwayland-client ||
  { echo "cannot build the Wayland watcher (libwayland-dev?)" >&2; exit 1; }

texture() {  # the desktop of both paths, with a PNG beside it for sway; its path, no extension
  local ppm
  ppm=$(bench_texture "$1")
  [ -s "${ppm%.ppm}.png" ] || { /usr/bin/convert "$ppm" "${ppm%.ppm}.png" && chmod 644 "${ppm%.ppm}.png"; }
  echo "${ppm%.ppm}"
}

# The saver and the copies it started (one per further output).
saver_pids() { echo "$1" $(pgrep -P "$1" -x vortan); }

start_sway() {
  local size=$1 desktop
  desktop=$(texture "$size")
  chmod 711 "$work"
  mkdir -p "$work/xdg" && chmod 700 "$work/xdg" && chown 65534:65534 "$work/xdg"
  printf 'xwayland disable\ndefault_border none\noutput HEADLESS-1 mode %s position 0 0 bg %s fill\n' \
    "$size" "$desktop.png" >"$work/sway.config"
  chmod 644 "$work/sway.config"
  XDG_RUNTIME_DIR="$work/xdg" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    setpriv --reuid=65534 --regid=65534 --clear-groups sway -c "$work/sway.config" >/dev/null 2>&1 &
  sway_pid=$!
  export XDG_RUNTIME_DIR="$work/xdg" WAYLAND_DISPLAY=wayland-1
  for _ in $(seq 200); do [ -S "$work/xdg/wayland-1" ] && break; sleep 0.02; done
  # The wallpaper is up once the centre shows the desktop's colour.
  local want got
  want=$(/usr/bin/convert "$desktop.ppm" -format "%[pixel:p{${size%x*}/2,${size#*x}/2}]" info: 2>/dev/null)
  for _ in $(seq 200); do
    got=$(grim -g "$(( ${size%x*} / 2 )),$(( ${size#*x} / 2 )) 1x1" -t ppm - 2>/dev/null |
          /usr/bin/convert - -format '%[pixel:p{0,0}]' info: 2>/dev/null)
    [ -n "$got" ] && [ "$got" = "$want" ] && break
    sleep 0.05
  done
}

stop_sway() {
  [ -n "$sway_pid" ] && { kill "$sway_pid" 2>/dev/null; wait "$sway_pid" 2>/dev/null; }
  sway_pid=""
  rm -rf "$work/xdg"
  unset WAYLAND_DISPLAY XDG_RUNTIME_DIR
}

# One run on Wayland: prints "own% server% passes/s frames/s first_ms key_ms".
run_wayland() {
  local size=$1 pid start first own0 own1 s0 s1 passes frames key end typing
  start_sway "$size"
  # wtype's own start and end, timed with no saver up, come off the key's time.
  start=$(date +%s%N)
  wtype -s 300 -k Shift_L
  typing=$(( ($(date +%s%N) - start) / 1000 - 300000 ))
  rm -f "$work/ready"
  "$work/wl_watch" first "$work/ready" >"$work/first" &
  local watcher=$!
  while [ ! -e "$work/ready" ]; do sleep 0.01; done
  start=$(date +%s%N)
  "$vortan" /s >/dev/null 2>&1 &
  pid=$!
  wait "$watcher"
  first=$(( ($(cat "$work/first") - start) / 1000000 ))
  sleep 2
  own0=$(bench_cpu_ns $(saver_pids "$pid")) s0=$(bench_cpu_ns "$sway_pid")
  sleep "$seconds"
  own1=$(bench_cpu_ns $(saver_pids "$pid")) s1=$(bench_cpu_ns "$sway_pid")
  timeout "$seconds" strace -qq -e trace=ppoll -p "$pid" -o "$work/polls" 2>/dev/null
  passes=$(grep -c 'tv_sec=0, tv_nsec=0}' "$work/polls")
  frames=$("$work/wl_watch" count "$seconds")
  start=$(date +%s%N)
  wtype -s 300 -k Escape &
  local typist=$!
  while kill -0 "$pid" 2>/dev/null; do sleep 0.001; done
  end=$(date +%s%N)
  wait "$typist" "$pid" 2>/dev/null
  key=$(awk -v t=$(( end - start )) -v typing="$typing" 'BEGIN { printf "%.1f", t / 1e6 - 300 - typing / 1e3 }')
  stop_sway
  awk -v o=$((own1 - own0)) -v x=$((s1 - s0)) -v p="$passes" -v f="$frames" -v s="$seconds" \
      -v first="$first" -v key="$key" \
    'BEGIN { printf "%.2f %.2f %.1f %.1f %d %s\n", o / s / 1e7, x / s / 1e7, p / s, f / s, first, key }'
}

# One run on X: the same figures; the frames counted as the CPU is sampled, passes not counted.
run_x() {
  local size=$1 pid start first own0 own1 x0 x1 frames key
  bench_display "$size" 170
  "$work/x_watch" texture "$(texture "$size").ppm"
  rm -f "$work/ready"
  "$work/x_watch" first "$work/ready" >"$work/first" &
  local watcher=$!
  while [ ! -e "$work/ready" ]; do sleep 0.01; done
  start=$(date +%s%N)
  "$vortan" --backend x11 /s >/dev/null 2>&1 &
  pid=$!
  wait "$watcher"
  first=$(( ($(cat "$work/first") - start) / 1000000 ))
  sleep 2
  own0=$(bench_cpu_ns "$pid") x0=$(bench_cpu_ns "$bench_xvfb")
  frames=$("$work/x_watch" count "$seconds")
  own1=$(bench_cpu_ns "$pid") x1=$(bench_cpu_ns "$bench_xvfb")
  key=$("$work/x_watch" key "$pid")
  wait "$pid" 2>/dev/null
  bench_display_stop
  awk -v o=$((own1 - own0)) -v x=$((x1 - x0)) -v f="$frames" -v s="$seconds" -v first="$first" -v key="$key" \
    'BEGIN { printf "%.2f %.2f - %.1f %d %s\n", o / s / 1e7, x / s / 1e7, f / s, first, key }'
}

median() { grep -v '^-$' | sort -g | awk '{ v[NR] = $1 } END { if (!NR) print "-"; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

unset WAYLAND_DISPLAY
read -r -a sizes <<<"${BENCH_SIZES:-1920x1080 3840x2160}"
for size in "${sizes[@]}"; do
  for round in $(seq "$rounds"); do
    run_x "$size" >>"$work/x-$size"
    run_wayland "$size" >>"$work/wayland-$size"
  done
done

printf '%-8s %-10s %7s %8s %7s %9s %9s | %9s %7s\n' path size own% server% sum% passes/s frames/s first_ms key_ms
for size in "${sizes[@]}"; do
  for path in x wayland; do
    f="$work/$path-$size"
    col() { awk -v c="$1" '{ print $c }' "$f" | median; }
    sum=$(awk '{ print $1 + $2 }' "$f" | median)
    echo "$sum" >"$work/sum-$path-$size"
    printf '%-8s %-10s %7s %8s %7s %9s %9s | %9s %7s\n' "$path" "$size" "$(col 1)" "$(col 2)" "$sum" \
      "$(col 3)" "$(col 4)" "$(col 5)" "$(col 6)"
  done
done
echo "medians of $rounds interleaved runs, $seconds s each; % of one core; server: Xvfb or sway"
for size in "${sizes[@]}"; do
  awk -v w="$(cat "$work/sum-wayland-$size")" -v x="$(cat "$work/sum-x-$size")" -v size="$size" \
    'BEGIN { printf "%s: Wayland own+sway %.2f vs X own+Xvfb %.2f: %.2fx\n", size, w, x, (x > 0 ? w / x : 0) }'
done
