# The one way the tests, benchmarks and scripts end a running saver: a key press, then a
# wait for the saver's end. Sourced.

# Presses the key $1 and waits up to $2 seconds after it until the command after them
# succeeds, telling that the saver has ended. Prints the microseconds from the press to the end;
# fails if the saver was still running at the limit.
press_key_until_ended() {
  local key=$1 limit=$2 start deadline
  shift 2
  start=$(date +%s%N)
  xdotool key "$key"
  # The limit runs from the key's arrival: on a busy machine xdotool's own start is slow.
  deadline=$(( ${EPOCHREALTIME/[.,]/} + limit * 1000000 ))
  until "$@"; do
    (( ${EPOCHREALTIME/[.,]/} < deadline )) || return 1  # the clock in µs, without a process
    sleep 0.001
  done
  echo $(( ($(date +%s%N) - start) / 1000 ))
}

# Whether the process $1 has ended.
process_gone() { ! kill -0 "$1" 2>/dev/null; }
