# Background music of the saver: a WAV file from the settings loops under SDL's disk driver
# and stops with the saver; without an audio device the saver runs silent and says nothing.
source "$(dirname "$0")/lib.sh"
start_display 640 480
use_private_copy
# Qt complains on stderr without a runtime folder; this test listens to stderr.
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

use_looping_tone "$WORK/my music/loop tone.wav"

# Loudness and length of the disk driver's output: "max seconds".
heard() {
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$1" -n stat 2>&1 |
    awk '/^Maximum amplitude/{max=$3} /^Length/{len=$3} END{print max, len}'
}

# Runs "/s" for $1 seconds (pressing the keys $3... on the way), ends it with Escape, and
# checks that it ended cleanly and wrote nothing; $2 names the case in the messages.
run_saver_quietly() {
  local seconds=$1 case=$2
  shift 2
  start_vortan /s
  wait_window Vortan_Main >/dev/null || fail "no saver window $case"
  sleep "$seconds"
  for key in "$@"; do
    xdotool key "$key"
    sleep "$seconds"
    [ "$(wait_exit 0)" = running ] || fail "$key ended the saver $case"
  done
  key_ends_program Escape 3 "the saver did not end cleanly $case"
  [ -s "$WORK/out.log" ] && fail "$case the saver wrote: $(head -c 400 "$WORK/out.log")"
  return 0
}

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/out.raw"
run_saver_quietly 1.5 "with a WAV"
[ -s "$WORK/out.raw" ] || fail "nothing reached the audio output"
read -r max length < <(heard "$WORK/out.raw")
awk -v m="$max" 'BEGIN{exit !(m > 0.2)}' || fail "the output is silent (peak $max)"
# More than three plays of the 0.3 s file: it loops.
awk -v l="$length" 'BEGIN{exit !(l > 1.0)}' || fail "only $length s of output"
pass "the WAV loops while the saver runs (peak $max, $length s) and the saver ends cleanly"

# A music CD: a disc image of three one-second tones, named by the layer's variable. The
# right arrow changes the track and keeps the saver running; another key ends it.
disc=$(make_tone_disc)
write_settings "BGM区分= 1" "BGMﾘﾋﾟｰﾄ= 0"
export VORTAN_CD_DEVICE="$disc"
rm -f "$WORK/out.raw"
run_saver_quietly 0.6 "with the CD" Right
read -r max length < <(heard "$WORK/out.raw")
# Track 1 peaks near 0.125, track 2 near 0.25, track 3 near 0.375: track 2 was the loudest heard.
awk -v m="$max" 'BEGIN{exit !(m > 0.19 && m < 0.31)}' || fail "track 2 was not reached (peak $max)"
pass "the CD plays, the right arrow changes track (peak $max), and the saver ends cleanly"
unset VORTAN_CD_DEVICE

# No audio device: an ALSA card that does not exist. ALSA's complaints must not surface.
export SDL_AUDIODRIVER=alsa AUDIODEV=hw:97,0
rm -f "$WORK/out.raw"
run_saver_quietly 0.8 "without an audio device"
pass "without an audio device the saver runs silent and quiet"
