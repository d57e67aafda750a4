# Hostile input: no display, a server that refuses us, the toolkit's switches naming a display
# or platform that is not there, odd music and CD files, a huge picture folder, slow pictures.
# The program ends or goes on as it should, never hangs, aborts or runs away with memory.
source "$(dirname "$0")/lib.sh"
silent="$(dirname "$VORTAN")/vortan_silent_socket"  # a test program beside the build's
use_private_copy

# No display, or one that is not there: a plain message and status 1 in every role.
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
for display in unset :7391; do
  for role in /s /c /p "" /a; do
    if [ "$display" = unset ]; then env -u DISPLAY "$VORTAN" $role >"$WORK/out.log" 2>&1; status=$?
    else DISPLAY=$display "$VORTAN" $role >"$WORK/out.log" 2>&1; status=$?; fi
    [ "$status" = 1 ] || fail "no display ($display) gave status $status for '$role'"
    grep -q '^vortan: cannot open display' "$WORK/out.log" || fail "no message without a display: $(cat "$WORK/out.log")"
  done
  [ "$display" = unset ] || grep -qF ':7391' "$WORK/out.log" || fail "the message does not name the display"
done
pass "without a display every role says so and ends with status 1"

# A server that wants a cookie the client does not have: its refusal is told once, at once.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
echo "ffff 0000  0000  0012 4d49542d4d414749432d434f4f4b49452d31 0010 $cookie" | xauth -f "$WORK/cookie" nmerge -
XAUTHORITY="$WORK/cookie" xvfb_start 320x240x24 "$WORK/auth-xvfb.log" -auth "$WORK/cookie" || fail "no Xvfb with a cookie"
PIDS+=("$XVFB_PID")
for role in /c --root ""; do
  XAUTHORITY="$WORK/no-cookie" "$VORTAN" $role >"$WORK/out.log" 2>&1
  status=$?
  [ "$status" = 1 ] || fail "a refused connection gave status $status for '$role'"
  [ "$(grep -c . "$WORK/out.log")" = 1 ] && grep -q "^vortan: cannot open display $DISPLAY: .*[Aa]uthoriz" "$WORK/out.log" ||
    fail "the refusal was not told once for '$role': $(grep -c . "$WORK/out.log") lines, $(sort "$WORK/out.log" | uniq -c | head -3)"
done
pass "a server's refusal is told once in one line, status 1"

# A server that lets the program in and never answers (stopped, hung): one line, status 1,
# in every role, where the X libraries alone would wait for ever.
listening=""
for number in $(seq 7393 7420); do
  [ -e "/tmp/.X11-unix/X$number" ] && continue
  "$silent" "@/tmp/.X11-unix/X$number" >"$WORK/silent.out" 2>/dev/null &
  silent_pid=$!
  PIDS+=($silent_pid)
  for _ in $(seq 200); do
    grep -q listening "$WORK/silent.out" && listening=yes && break
    process_gone "$silent_pid" && break  # the name is taken: the next one
    sleep 0.05
  done
  [ -n "$listening" ] && break
done
[ -n "$listening" ] || fail "no silent X socket"
for role in /s /c ""; do
  DISPLAY=:$number timeout 30 "$VORTAN" $role >"$WORK/out.log" 2>&1
  status=$?
  [ "$status" = 1 ] || fail "a silent server gave status $status for '$role'"
  [ "$(cat "$WORK/out.log")" = "vortan: the display :$number does not answer (nothing in 5 s)" ] ||
    fail "a silent server was not told in one line for '$role': $(head -3 "$WORK/out.log")"
done
kill "$silent_pid"
pass "a display that never answers is told in one line, status 1"

start_display 640 480
export SDL_AUDIODRIVER=dummy

# The toolkit's own switches naming a display that is not there, or a platform it does not
# have, while DISPLAY is a good one: one line naming it, status 1, no abort.
for line in "-display :7391 /c" "-display :7391 /s" "-platform nonexistent /c" "-platform nonexistent;also-not /p 1"; do
  timeout 20 "$VORTAN" $line >"$WORK/out.log" 2>&1
  status=$?
  [ "$status" = 1 ] || fail "'$line' gave status $status: $(head -3 "$WORK/out.log")"
  named=${line#* }
  [ "$(grep -c . "$WORK/out.log")" = 1 ] && grep -q "^vortan: .*${named%%[ ;]*}" "$WORK/out.log" ||
    fail "'$line' was not told in one line naming ${named%%[ ;]*}: $(head -5 "$WORK/out.log")"
done
pass "a bad -display or -platform is told in one line, status 1"

# The saver with the settings given starts its window within $1 seconds and a key ends it
# at once; $2 names the case.
saver_starts_and_ends() {
  local limit=$1 case=$2
  start_vortan /s
  wait_window Vortan_Main "$limit" >/dev/null || fail "no saver window $case"
  sleep 0.3
  key_ends_program Escape 3 "the saver did not end on a key $case"
}

# A CD "drive" that is a pipe, or a disc sheet whose image is a pipe: no disc, no wait.
mkfifo "$WORK/drive" "$WORK/image.bin"
printf 'FILE "image.bin" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n' >"$WORK/sheet.cue"
write_settings "BGM区分= 1" "BGMﾘﾋﾟｰﾄ= 0"
for device in "$WORK/drive" "$WORK/sheet.cue" "$WORK/image.bin"; do
  VORTAN_CD_DEVICE=$device saver_starts_and_ends 5 "with the CD on a pipe ($device)"
done
pass "a pipe in place of the CD or its image is no disc"

# Two pictures whose names differ only in case are two entries, each previewing its own file.
source "$(dirname "$0")/dialog_lib.sh"
mkdir -p "$WORK/pics"
"$IM_CONVERT" -size 640x480 xc:'#E01010' "$WORK/pics/A.bmp"
"$IM_CONVERT" -size 300x600 xc:'#1010E0' "$WORK/pics/a.bmp"
write_settings "画像のﾌｫﾙﾀﾞ=$WORK/pics"
open_dialog
read -r x y w h < <(window_place "$DIALOG")
previews=()
for row in 92 107; do
  click_client 48 $row
  shot "$WORK/case.png"
  previews+=("$(pixel "$WORK/case.png" $((x + 4 + 230)) $((y + 23 + 100)))")
done
click_client 488 342  # ｷｬﾝｾﾙ
red=${previews[0]} blue=${previews[1]}
[ "${red%%,*}" -gt 180 ] && [ "${red##*,}" -lt 60 ] || fail "the first entry, A.bmp, previews $red"
[ "${blue%%,*}" -lt 60 ] && [ "${blue##*,}" -gt 180 ] || fail "the second entry, a.bmp, previews $blue"
pass "A.bmp and a.bmp are listed as themselves and preview their own files"

# Music files by content. The output is SDL's disk driver, listened to with sox.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/out.raw"
peak_heard() { sox -t raw -r 44100 -e signed -b 16 -c 2 "$WORK/out.raw" -n stat 2>&1 | awk '/^Maximum amplitude/{print $3}'; }
# The saver's peak memory (kB) after $1 seconds of music, ended with a key.
saver_with_music() {
  local seconds=$1 case=$2 pid peak
  rm -f "$WORK/out.raw"
  start_vortan /s
  wait_window Vortan_Main 5 >/dev/null || fail "no saver window $case"
  pid=$(program_pid) || fail "no saver process $case"
  sleep "$seconds"
  peak=$(awk '/^VmHWM/{print $2}' "/proc/$pid/status")
  key_ends_program Escape 3 "the saver did not end on a key $case"
  echo "$peak"
}

# A tracker module named as a WAV, and a WAV named as an MP3: "cannot play", silent.
{ printf 'loop'; head -c 38 /dev/zero; printf '\x00\x10\x00\x40\x00\x00\x00\x01'; head -c 900 /dev/zero
  printf '\x01\x7f'; head -c 128 /dev/zero; printf 'M.K.\x01\xac\x10\x00'; head -c 1020 /dev/zero
  for _ in $(seq 8); do printf '\x7f\x7f\x80\x80'; done; } >"$WORK/x.wav"
sox -q -n -r 44100 -c 2 -b 16 "$WORK/tone.wav" synth 0.5 square 441 vol 0.4
cp "$WORK/tone.wav" "$WORK/tone.mp3"
for music in "$WORK/x.wav" "$WORK/tone.mp3"; do
  write_settings "BGM区分= 2" "BGMﾌｧｲﾙ=$music"
  saver_with_music 1 "with $music" >/dev/null
  peak=$(peak_heard)
  awk -v m="${peak:-0}" 'BEGIN{exit !(m < 0.01)}' || fail "$music was played (peak $peak)"
done
pass "a module named .wav and a WAV named .mp3 are not played"

# An hour of 8 kHz WAV plays, streamed: the saver holds no more memory than with a short one.
sox -q -n -r 8000 -c 1 -b 16 "$WORK/hour.wav" synth 3600 sine 440 vol 0.5
write_settings "BGM区分= 2" "BGMﾌｧｲﾙ=$WORK/tone.wav"
short=$(saver_with_music 1 "with a short WAV")
write_settings "BGM区分= 2" "BGMﾌｧｲﾙ=$WORK/hour.wav"
long=$(saver_with_music 1 "with an hour of WAV")
peak=$(peak_heard)
awk -v m="${peak:-0}" 'BEGIN{exit !(m > 0.3)}' || fail "the hour of WAV is silent (peak $peak)"
[ $((long - short)) -lt 16384 ] || fail "the hour of WAV costs $(( (long - short) / 1024 )) MB more than a short one"
pass "an hour of 8 kHz WAV plays in $(( long / 1024 )) MB, $(( (long - short) / 1024 )) MB over a short WAV"

# A picture whose decode lasts until the decoder's deadline: a metafile of millions of
# rectangles. A key during its decode ends the saver at once, and the decoder with it.
source "$(dirname "$0")/slow_metafile.sh"
mkdir -p "$WORK/slow"
write_slow_metafile "$WORK/slow/b.wmf" "$WORK"
"$IM_CONVERT" -size 64x64 xc:'#20A020' "$WORK/slow/a.bmp"
write_settings "画像のﾌｫﾙﾀﾞ=$WORK/slow" "北上する速さ= 3000"
export SDL_AUDIODRIVER=dummy
start_vortan /s
wait_window Vortan_Main 10 >/dev/null || fail "no saver window with a slow picture"
saver=$(program_pid) || fail "no saver process with a slow picture"
decoder=
for _ in $(seq 200); do decoder=$(pgrep -P "$saver") && break; sleep 0.05; done
[ -n "$decoder" ] || fail "the slow picture's decode never started"
sleep 0.3
key_ends_program Escape 1 "a key during a slow decode did not end the saver within a second"
# Dead is gone or a zombie (a container's first process may never reap it).
alive() { local state; state=$(ps -o stat= -p "$1"); [ -n "$state" ] && [ "${state#Z}" = "$state" ]; }
for _ in $(seq 20); do alive "$decoder" || break; sleep 0.05; done
alive "$decoder" && fail "the decoder outlived the saver"
pass "a key during a slow picture's decode ends the saver and its decoder"
