# Music once per saver: two copies that a daemon starts under one display play it once (one
# holds the display's music lock, the other draws in silence), and a preview pane (a window
# smaller than its monitor) plays none. The lock goes with its player, and no other user can
# plant one: not in /tmp, not in a runtime folder that is not the user's own.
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
# Waits (about 3 s) for the copy $1 to sound.
comes_to_sound() { for _ in $(seq 60); do sounding "$1" && return 0; sleep 0.05; done; return 1; }
ended() { for _ in $(seq 40); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.05; done; return 1; }
lock="$XDG_RUNTIME_DIR/vortan-music-$(id -u)-$DISPLAY.lock"

start_copy first --root
first=$copy
start_copy second --root
second=$copy
for _ in $(seq 60); do sounding first || sounding second && break; sleep 0.05; done
sleep 1.5
kill -0 "$first" && kill -0 "$second" || fail "a copy ended: $(cat "$WORK/first.log" "$WORK/second.log")"
if sounding first && sounding second; then fail "both copies play the music"; fi
sounding first || sounding second || fail "neither copy plays the music"
[ -f "$lock" ] || fail "no music lock in the runtime folder: $(ls -la "$XDG_RUNTIME_DIR")"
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
for pid in "$copy" "$first" "$second"; do ended "$pid" || fail "a copy outlived SIGTERM by two seconds"; done
[ -e "$lock" ] && fail "the music lock stayed after its savers ended"
pass "the music ends with its player, the next copy plays, and the lock goes with the last"

"$IM_CONVERT" -size 160x120 xc:gray "$WORK/pane.png"
show_picture pane +20+20 "$WORK/pane.png"
# A search can fail while other windows come and go: wait_window asks again.
pane=$(wait_window pane) || fail "the pane window is gone"
start_copy preview --window-id "$pane"
sleep 2
kill -0 "$copy" || fail "the preview copy ended: $(cat "$WORK/preview.log")"
sounding preview && fail "the preview pane plays the music"
pass "a preview pane plays no music"

# Another user's claims: a lock held at the place the lock once had in /tmp, a runtime folder
# of that user's with a lock held in it, the user's own folder in TMPDIR made first by that
# user. None of them silences this user's saver.
[ "$(id -u)" = 0 ] || { echo "skipped: another user's claims need root to plant them"; exit 0; }
as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
planted="/tmp/vortan-music-$(id -u)-$DISPLAY.lock"
holders=()
# The holders' sleeps go with them, and the planted lock with the test.
trap 'for holder in "${holders[@]}"; do pkill -P "$holder"; done; rm -f "$planted"; cleanup' EXIT
as_nobody flock "$planted" sleep 60 &
holders+=($!)
foreign="$WORK/foreign-runtime"
chmod a+x "$WORK"
mkdir -m 1777 "$foreign"
chown 65534:65534 "$foreign"
as_nobody flock "$foreign/vortan-music-$(id -u)-$DISPLAY.lock" sleep 60 &
holders+=($!)
for _ in $(seq 40); do [ -e "$planted" ] && [ -e "$foreign/vortan-music-$(id -u)-$DISPLAY.lock" ] && break; sleep 0.05; done
export TMPDIR="$WORK/tmp"
mkdir -p "$TMPDIR"
for runtime in unset "$foreign"; do
  if [ "$runtime" = unset ]; then unset XDG_RUNTIME_DIR; else export XDG_RUNTIME_DIR=$runtime; fi
  start_copy "alone-${runtime##*/}" --root
  comes_to_sound "alone-${runtime##*/}" || fail "another user's lock silenced the music (runtime $runtime)"
  [ -f "$TMPDIR/vortan-$(id -u)/vortan-music-$(id -u)-$DISPLAY.lock" ] || fail "the lock is not in the user's own folder"
  kill "$copy"
  ended "$copy" || fail "the copy outlived SIGTERM by two seconds"
done
pass "another user's lock in /tmp or in a runtime folder not the user's own silences no music"

# That user made the folder in TMPDIR first: no lock can be had, which is told, and the music plays.
unset XDG_RUNTIME_DIR
rmdir "$TMPDIR/vortan-$(id -u)"
mkdir -m 777 "$TMPDIR/vortan-$(id -u)"
chown 65534:65534 "$TMPDIR/vortan-$(id -u)"
start_copy planted --root
comes_to_sound planted || fail "a folder planted in TMPDIR silenced the music"
grep -q "^vortan: no music lock (.*belongs to another user)" "$WORK/planted.log" ||
  fail "the planted folder was not told: $(cat "$WORK/planted.log")"
[ -z "$(ls -A "$TMPDIR/vortan-$(id -u)")" ] || fail "the copy wrote into the other user's folder"
pass "a folder planted where the lock would go is told, and the music plays"
