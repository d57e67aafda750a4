# Music once per saver: two copies that a daemon starts under one display play it once (one
# holds the display's music lock, the other draws in silence), and a preview pane (a window
# smaller than its monitor) plays none.
source "$(dirname "$0")/lib.sh"
start_display 640 480
use_private_copy
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
use_looping_tone
export SDL_AUDIODRIVER=disk

# Starts a hack-mode copy writing its sound to $WORK/$1.raw; its process id lands in $copy.
start_copy() {
  local name=$1
  shift
  SDL_DISKAUDIOFILE="$WORK/$name.raw" "$VORTAN" "$@" >"$WORK/$name.log" 2>&1 &
  copy=$!
  disown "$copy"  # its end by our signals is no news
  PIDS+=($copy)
}
sounding() { [ -s "$WORK/$1.raw" ]; }

start_copy first --root
first=$copy
start_copy second --root
second=$copy
for _ in $(seq 60); do sounding first || sounding second && break; sleep 0.05; done
sleep 1.5
kill -0 "$first" && kill -0 "$second" || fail "a copy ended: $(cat "$WORK/first.log" "$WORK/second.log")"
if sounding first && sounding second; then fail "both copies play the music"; fi
sounding first || sounding second || fail "neither copy plays the music"
pass "two copies under one display: one plays the music, the other is silent"

# The player's music ends with it, and the next copy a daemon starts plays again.
player=first pid=$first
sounding first || player=second pid=$second
kill -TERM "$pid"
for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "SIGTERM did not end the player within a second"
size=$(stat -c %s "$WORK/$player.raw")
start_copy third --root
for _ in $(seq 100); do sounding third && break; sleep 0.05; done
sounding third || fail "the copy after the player's end is silent"
[ "$(stat -c %s "$WORK/$player.raw")" = "$size" ] || fail "the music went on after its player's end"
kill "$copy" "$first" "$second" 2>/dev/null
pass "the music ends with its player, and the next copy plays"

"$IM_CONVERT" -size 160x120 xc:gray "$WORK/pane.png"
show_picture pane +20+20 "$WORK/pane.png"
# A search can fail while other windows come and go: wait_window asks again.
pane=$(wait_window pane) || fail "the pane window is gone"
start_copy preview --window-id "$pane"
sleep 2
kill -0 "$copy" || fail "the preview copy ended: $(cat "$WORK/preview.log")"
sounding preview && fail "the preview pane plays the music"
pass "a preview pane plays no music"
