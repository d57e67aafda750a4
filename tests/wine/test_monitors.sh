# Vortan.scr "/s" on a desktop of two monitors of different sizes: each shows its own part of
# the desktop and then its own storm, and input on either monitor, a key, or another program
# coming forward ends every part of it.
source "$(dirname "$0")/lib.sh"
trap 'wine_monitors_stop; wine_session_stop; cleanup' EXIT
wine_monitors_start 800x600 640x480 || fail "no Wine session on two monitors"
# A stored MP3: the system's multimedia commands keep it open while it plays.
use_private_copy
cp "$(dirname "$0")/data/tone.mp3" "$WORK/tone.mp3"
write_settings "BGM区分= 2" "BGMﾘﾋﾟｰﾄ= 0" "BGMﾌｧｲﾙ=Z:${WORK//\//\\}\\tone.mp3"
# This test's copies of the program (over the monitor $1, else any).
copies_of_ours() { pgrep -f "$(basename "$WORK")[^ ]*Vortan\.scr\"? /monitor-copy:${1:-}"; }
# The program's processes (the saver and its copies) that hold the music file open.
music_players() {
  local id fd
  for id in $(pgrep -f "$(basename "$WORK")[^ ]*Vortan\.scr"); do
    for fd in /proc/"$id"/fd/*; do
      [ "$(readlink "$fd" 2>/dev/null)" = "$WORK/tone.mp3" ] && { echo "$id"; break; }
    done
  done
}
start_helper desktop
wait_window desktop >/dev/null || fail "no desktop window"
sleep 0.3
shot "$WORK/before.png"

# The saver's windows: one per monitor, each of its monitor's size and place.
saver_windows() {
  xdotool search --onlyvisible --name '^Vortan_Main$' 2>/dev/null | while read -r id; do
    xdotool getwindowgeometry "$id" | awk '/Position/{split($2,p,",")} /Geometry/{g=$2} END{print p[1]","p[2], g}'
  done | sort
}
wait_saver_windows() {
  local windows
  for _ in $(seq 200); do
    windows=$(saver_windows | tr '\n' ' ')
    [ "$windows" = "0,0 800x600 800,0 640x480 " ] && return 0
    sleep 0.05
  done
  fail "the saver's windows are not one per monitor (${windows:-none})"
}
# Every saver window gone and the saver ended with status 0, within 3 s.
expect_all_ended() {
  for _ in $(seq 60); do
    [ -z "$(saver_windows)" ] && program_ended && break
    sleep 0.05
  done
  [ -z "$(saver_windows)" ] || fail "$1: a saver window stayed ($(saver_windows | tr '\n' ' '))"
  [ "$(wait_exit 1)" = 0 ] || fail "$1: the saver did not end with status 0 ($(wait_exit 0))"
  copies_of_ours >/dev/null && fail "$1: a copy of the program still runs"
  pass "$1 ended the saver on both monitors"
}

start_vortan /s
wait_saver_windows
pass "one saver window per monitor: $(saver_windows | tr '\n' ' ')"
# The second monitor first shows its own part of the desktop, then churns round its bottom centre.
second=640x480+800+0
cells_of_second() { "$IM_CONVERT" "$1" -crop "$second" +repage -scale 16x12! "$2"; }
cells_of_second "$WORK/before.png" "$WORK/before-cells.png"
for _ in $(seq 40); do
  shot "$WORK/start.png"
  cells_of_second "$WORK/start.png" "$WORK/start-cells.png"
  cells=$(compare -metric AE -fuzz 12% "$WORK/before-cells.png" "$WORK/start-cells.png" null: 2>&1 | cut -d' ' -f1)
  [ "$cells" -lt 48 ] && break
  sleep 0.1
done
[ "$cells" -lt 48 ] || fail "the second monitor did not open on its part of the desktop ($cells of 192 cells differ)"
pass "the second monitor opened on its part of the desktop"
bottom_first=$(wait_for_pixels "$WORK/before.png" 200x100+300+500 "-gt 10000")
bottom_second=$(wait_for_pixels "$WORK/before.png" 160x80+1040+400 "-gt 6000")
[ "$bottom_first" -gt 10000 ] || fail "no storm on the primary monitor ($bottom_first of 20000)"
[ "$bottom_second" -gt 6000 ] || fail "no storm on the second monitor ($bottom_second of 12800)"
pass "a storm on each monitor ($bottom_first of 20000 and $bottom_second of 12800 pixels changed)"
shot "$WORK/both.png"
cp "$WORK/both.png" "${E2E_SHOTS:-$WORK}/wine_monitors.png" 2>/dev/null
copies=$(copies_of_ours 800,0,1440,480 | wc -l)
[ "$copies" = 1 ] || fail "expected one copy over the second monitor, found $copies"
pass "one copy over the second monitor"
# The music plays once: the saver holds the file open, its copy never opens it.
for _ in $(seq 100); do [ -n "$(music_players)" ] && break; sleep 0.05; done
players=$(music_players | tr '\n' ' ')
copy=$(copies_of_ours 800,0,1440,480 | tr '\n' ' ')
[ -n "$players" ] || fail "no process plays the music"
for id in $players; do
  [ "$(tr '\0' ' ' <"/proc/$id/cmdline" | grep -c monitor-copy)" = 0 ] || fail "the copy plays the music too ($players; copy $copy)"
done
pass "the music plays once (process $players; the copy $copy does not open it)"
xdotool mousemove 1100 200 sleep 0.1 mousemove 1120 220 click 1
expect_all_ended "the mouse on the second monitor"

start_vortan /s
wait_saver_windows
expect_key_ends_within 3000 >/dev/null
expect_all_ended "a key"

start_vortan /s
wait_saver_windows
start_helper foreground
expect_all_ended "another program coming forward"
