#!/usr/bin/env bash
# Key-to-exit latency of the running saver under Xvfb: time from an xdotool key press to the
# end of the process, over several runs. Prints figures, tests nothing.
# Usage: bench/key_to_exit.sh path/to/vortan [runs] [WxH]
set -u
vortan="$(readlink -f "${1:?path to vortan}")" runs=${2:-10} size=${3:-1920x1080}
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
bench_display "$size"

storming() { sleep 1; }
bench_key_to_exit "$runs" "$vortan" storming "key to exit at $size"
