# Shared steps of the benchmark scripts: a virtual display of their own for the run.
# Usage: source bench/lib.sh; bench_display WIDTHxHEIGHT FIRST_NUMBER (sets DISPLAY, $work).
work=$(mktemp -d)
bench_xvfb=""
trap '[ -n "$bench_xvfb" ] && kill "$bench_xvfb" 2>/dev/null; rm -rf "$work"' EXIT

bench_display() {
  local size=$1 n=$2
  while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
  bench_xvfb=$!
  export DISPLAY=":$n"
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
}
