#!/usr/bin/env bash
# Peak memory of "/s" and its time to the window with a short WAV and with hour-long WAVs
# (44.1 kHz stereo and 8 kHz mono) as the music file. Prints figures, tests nothing.
# Usage: bench/wav_memory.sh path/to/vortan
set -u
vortan="$(readlink -f "${1:?path to vortan}")"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
bench_display 1280x1024
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
cp "$vortan" "$work/vortan"
sox -q -n -r 44100 -c 2 -b 16 "$work/short.wav" synth 1 sine 440
sox -q -n -r 44100 -c 2 -b 16 "$work/hour-44k.wav" synth 3600 sine 440
sox -q -n -r 8000 -c 1 -b 16 "$work/hour-8k.wav" synth 3600 sine 440
for music in short.wav hour-44k.wav hour-8k.wav; do
  write_settings_file "$work/Vortan.ini" "BGM区分= 2" "BGMﾌｧｲﾙ=$work/$music"
  start=$(date +%s%N)
  "$work/vortan" /s >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name '^Vortan_Main$' >/dev/null 2>&1; do sleep 0.01; done
  shown=$(( ($(date +%s%N) - start) / 1000000 ))
  sleep 3
  peak=$(awk '/^VmHWM/{print $2}' "/proc/$pid/status")
  press_key_until_ended Escape 60 process_gone "$pid" >/dev/null
  wait "$pid"
  printf '%-13s %5d MB file  window after %4d ms  peak memory %4d MB\n' "$music" \
    $(( $(stat -c %s "$work/$music") >> 20 )) "$shown" $(( peak / 1024 ))
done
