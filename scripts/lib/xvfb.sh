# The one way the tests, benchmarks and scripts start a virtual X display: Xvfb, or Xephyr
# for the tests of several heads. Sourced; callers keep their own clean-up of the server at exit.

# Starts the X server $2 with the options after it, its output in the file $1. The server
# picks a free display number itself (-displayfd), so runs started at once never share one,
# and never resets (-noreset): a client connecting just as the last one left would be
# dropped by the reset. Exports DISPLAY and sets X_SERVER_PID once the server answers; a
# server that does not is stopped, and the call fails saying why on stderr. The server
# holds no pipe of the caller's.
x_server_start() {
  local log=$1 server=$2 number_file n=""
  shift 2
  number_file=$(mktemp) || return 1
  "$server" -displayfd 3 -noreset -nolisten tcp "$@" 3>"$number_file" </dev/null >"$log" 2>&1 &
  X_SERVER_PID=$!
  for _ in $(seq 200); do
    n=$(cat "$number_file")
    [ -n "$n" ] && break
    kill -0 "$X_SERVER_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$number_file"
  if [ -n "$n" ]; then
    export DISPLAY=":$n"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.05; done
  fi
  echo "$server did not start${n:+ on :$n}: $(tail -3 "$log")" >&2
  kill "$X_SERVER_PID" 2>/dev/null
  return 1
}

# Xvfb with one screen WIDTHxHEIGHTxDEPTH ($1), its output in the file $2 and any further
# Xvfb options after them; its process id in XVFB_PID.
xvfb_start() {
  local screen=$1 log=$2
  shift 2
  x_server_start "$log" Xvfb -screen 0 "$screen" "$@"
  local started=$?
  XVFB_PID=$X_SERVER_PID
  return $started
}

# Xephyr in a window of the current DISPLAY, its output in the file $1 and its options
# (screens, +xinerama) after it; its process id in XEPHYR_PID, and DISPLAY then names it.
xephyr_start() {
  local log=$1
  shift
  x_server_start "$log" Xephyr "$@"
  local started=$?
  XEPHYR_PID=$X_SERVER_PID
  return $started
}
