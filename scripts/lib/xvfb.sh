# The one way the tests, benchmarks and scripts start a virtual X display. Sourced; callers
# keep their own clean-up of the server at exit.

# Starts Xvfb with one screen WIDTHxHEIGHTxDEPTH ($1), its output in the file $2 and any
# further Xvfb options after them. The server picks a free display number itself
# (-displayfd), so runs started at once never share one, and never resets (-noreset): a
# client connecting just as the last one left would be dropped by the reset. Exports
# DISPLAY and sets XVFB_PID once the server answers; a server that does not is stopped, and
# the call fails saying why on stderr. The server holds no pipe of the caller's.
xvfb_start() {
  local screen=$1 log=$2 number_file n=""
  shift 2
  number_file=$(mktemp) || return 1
  Xvfb -displayfd 3 -noreset -screen 0 "$screen" -nolisten tcp "$@" \
    3>"$number_file" </dev/null >"$log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 200); do
    n=$(cat "$number_file")
    [ -n "$n" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$number_file"
  if [ -n "$n" ]; then
    export DISPLAY=":$n"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.05; done
  fi
  echo "Xvfb did not start${n:+ on :$n}: $(tail -3 "$log")" >&2
  kill "$XVFB_PID" 2>/dev/null
  return 1
}
