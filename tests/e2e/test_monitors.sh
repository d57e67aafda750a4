# Two monitors (two Xinerama heads of one X screen, in Xephyr): "/s" covers both, each with a
# storm of its own, the music in one process only, and one key ends every copy. Ten heads
# get eight copies, no more.
source "$(dirname "$0")/lib.sh"
command -v Xephyr >/dev/null || fail "Xephyr is not installed"
start_display 1300 500
# Xephyr picks its display numbers itself: runs at once never take the same one.
xephyr_start "$WORK/xephyr.log" +xinerama -screen 640x480 -screen 640x480 || fail "Xephyr did not start"
PIDS+=("$XEPHYR_PID")
xdpyinfo -ext XINERAMA 2>/dev/null | grep -q 'head #1' || fail "Xephyr shows no second head"
paint_desktop
use_private_copy
use_looping_tone
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/out.raw"

shot "$WORK/before.png"
start_vortan /s
wait_window Vortan_Main >/dev/null || fail "no saver window"
# Each head churns: the first in the saver's own window, the second in the cover the copy
# draws in, sized to that head, so that the copy's storm starts at its own bottom centre.
for left in 0 640; do
  count=$(wait_for_pixels "$WORK/before.png" "640x480+$left+0" "-gt 20000")
  [ "$count" -gt 20000 ] || fail "no storm on the head at $left ($count pixels changed)"
done
cover=$(xdotool search --name '^Vortan_Cover$' | head -1)
[ -n "$cover" ] || fail "no cover on the second head"
place=$(xwininfo -id "$cover" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print w "x" h "+" x "+" y}')
[ "$place" = "640x480+640+0" ] || fail "the cover is not the second head ($place)"
copies=$(pgrep -a -f -- "$VORTAN --window-id")
[ "$(wc -l <<<"$copies")" = 1 ] || fail "not one copy for the second head: $copies"
[[ "$copies" == *"--window-id $(printf '0x%x' "$cover")"* ]] || fail "the copy does not draw in the cover: $copies"
[[ "$copies" == *--no-music* ]] || fail "the copy plays music too: $copies"
inherited=$(ls -l "/proc/${copies%% *}/fd" | grep -E "out\.raw|tone\.wav")
[ -z "$inherited" ] || fail "the copy holds the music's descriptors: $inherited"
pass "each head has a storm of its own; the copy in the second head's cover plays no music"

xdotool mousemove 900 200 sleep 0.1
key_ends_program q 3 "a key did not end the saver"
for _ in $(seq 40); do pgrep -f -- "$VORTAN" >/dev/null || break; sleep 0.05; done
[ -z "$(pgrep -f -- "$VORTAN")" ] || fail "a copy outlived the saver"
pass "one key ends every copy"

# Ten small heads: the primary one and eight copies, however many more the server declares.
heads=$(for _ in $(seq 10); do printf -- '-screen 100x100 '; done)
# shellcheck disable=SC2086  # one word per switch
xephyr_start "$WORK/xephyr-ten.log" +xinerama $heads || fail "Xephyr did not start with ten heads"
PIDS+=("$XEPHYR_PID")
xdpyinfo -ext XINERAMA 2>/dev/null | grep -q 'head #9' || fail "Xephyr shows no ten heads"
start_vortan /s
wait_window Vortan_Main >/dev/null || fail "no saver window on ten heads"
for _ in $(seq 60); do [ "$(pgrep -c -f -- "$VORTAN --window-id")" -ge 8 ] && break; sleep 0.05; done
sleep 0.5
[ "$(pgrep -c -f -- "$VORTAN --window-id")" = 8 ] || fail "not eight copies for ten heads: $(pgrep -c -f -- "$VORTAN --window-id")"
kill -TERM "$(program_pid)"
[ "$(wait_exit 2)" = $((128 + 15)) ] || fail "SIGTERM did not end the saver on ten heads"
for _ in $(seq 40); do pgrep -f -- "$VORTAN" >/dev/null || break; sleep 0.05; done
[ -z "$(pgrep -f -- "$VORTAN")" ] || fail "a copy outlived the saver's SIGTERM"
pass "ten heads get eight copies, and SIGTERM ends them all"
