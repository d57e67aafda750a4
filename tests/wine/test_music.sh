# Vortan.scr "/s" with a music file, under Wine: the system's multimedia commands open the
# stored MP3 tone from a folder with a Japanese name and play it over and over until the
# saver ends, and the system's sound player loops a WAV. Wine's sound goes to an ALSA file
# sink that the test reads back.
source "$(dirname "$0")/lib.sh"
use_private_copy

music_dir="$WORK/曲集"
mkdir -p "$music_dir"
cp "$(dirname "$0")/data/tone.mp3" "$music_dir/tone.mp3"  # 0.6 s of 440 Hz at half scale
windows_path="Z:${music_dir//\//\\}\\tone.mp3"
write_settings "BGM区分= 2" "BGMﾘﾋﾟｰﾄ= 0" "BGMﾌｧｲﾙ=$windows_path"

# The session's silent device comes back when the test ends, for the tests after it.
asoundrc="$HOME/.asoundrc"
cp "$asoundrc" "$WORK/asoundrc.session"
trap 'cp "$WORK/asoundrc.session" "$asoundrc"; wine_session_stop; cleanup' EXIT
cat >"$asoundrc" <<ALSA
pcm.!default { type plug slave { pcm "tap" format S16_LE rate 44100 channels 2 } }
pcm.tap { type file slave.pcm "silent" file "$WORK/out.raw" format "raw" }
pcm.silent { type null }
ctl.!default { type hw card 0 }
ALSA

# Runs "/s" until the sink holds $1 seconds of sound, then ends it with Escape.
run_saver_for() {
  rm -f "$WORK/out.raw"
  start_vortan /s
  wait_window Vortan_Main >/dev/null || fail "no saver window"
  for _ in $(seq 60); do
    [ "$(stat -c %s "$WORK/out.raw" 2>/dev/null || echo 0)" -gt $((44100 * 4 * $1)) ] && break
    sleep 0.1
  done
  key_ends_program Escape 3 "the saver did not end cleanly with music"
  [ -s "$WORK/out.raw" ] || fail "nothing reached the sound device: the music did not open or play"
}
# Bursts of sound (runs of loud 50 ms windows between quiet ones), loud windows, loudest sample.
listen() {
  od -An -v -td2 -w4 "$WORK/out.raw" | awk '
    { s = $1 < 0 ? -$1 : $1; if (s > win) win = s; if (s > peak) peak = s
      if (++n == 2205) { loud = win > 3000; if (loud && !was) bursts++; louds += loud; was = loud; win = 0; n = 0 } }
    END { print bursts + 0, louds + 0, peak + 0 }'
}

# Three seconds hold the tone and at least one replay by the one-second watch.
run_saver_for 3
read -r bursts louds peak < <(listen)
[ "$peak" -gt 8000 ] || fail "the sound is too quiet for the tone (peak $peak)"
[ "$bursts" -ge 2 ] || fail "the tone did not play again after its end ($bursts bursts)"
pass "the MP3 from a Japanese folder plays and replays under Wine ($bursts bursts, peak $peak)"

# A WAV of 0.3 s loops without a gap: far more sound than the file holds.
sox -q -n -r 22050 -c 1 -b 16 "$music_dir/loop.wav" synth 0.3 sine 660 vol 0.5 || fail "sox cannot make the WAV"
write_settings "BGM区分= 2" "BGMﾘﾋﾟｰﾄ= 0" "BGMﾌｧｲﾙ=Z:${music_dir//\//\\}\\loop.wav"
run_saver_for 2
read -r bursts louds peak < <(listen)
[ "$peak" -gt 8000 ] || fail "the WAV is too quiet (peak $peak)"
[ "$louds" -ge 18 ] || fail "the WAV did not loop ($louds loud windows of 50 ms)"
pass "the WAV from a Japanese folder loops through the sound player ($louds loud windows of 50 ms, peak $peak)"
