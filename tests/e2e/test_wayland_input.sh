# The saver on a Wayland session as users meet it: the keyboard and the pointer are there
# before it starts (they are not announced again once it runs), on one seat or several. Any
# key, any button, a move in both directions from the first position ends it; with a CD
# playing the left and right arrows change the track instead. A keyboard plugged in while it
# runs and a seat that appears while it runs count too.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"

make_wallpaper "$WORK/wall.png" 1024x576
start_sway 1024x576 "$WORK/wall.png"
# A second seat with nothing attached yet: the test's devices on it are its only ones. seat0
# is named the seat of the devices no seat claims, else sway takes them away from it as soon
# as another seat is configured.
swaymsg -q seat seat0 fallback true || fail "sway did not configure seat0"
swaymsg -q seat second fallback false || fail "sway made no second seat"
start_test_devices desk
start_test_devices other second

# Starts "/s" ("none": no arguments) and waits until its storm runs over the desktop.
start_saver() {
  if [ "${1:-/s}" = none ]; then start_vortan; else start_vortan "${1:-/s}"; fi
  expect_wallpaper_then_storm "0,0 1024x576" up >/dev/null
}
# The saver ended with status 0 after $1.
expect_ended_by() {
  local status
  status=$(wait_exit 3)
  [ "$status" = 0 ] || fail "$1 did not end the saver with status 0 (got $status)"
}
expect_running_after() { [ "$(wait_exit 0)" = running ] || fail "$1 ended the saver"; }

for key in Escape A Space; do
  start_saver
  devices_do desk key "$key"
  expect_ended_by "the key $key of a keyboard there before the start"
done
pass "a key of the keyboard there before the start ends it (Escape, A, Space)"

for role in /s none; do
  start_saver "$role"
  devices_do desk click
  expect_ended_by "a click of the pointer there before the start (\"$role\")"
done
pass "a click of the pointer there before the start ends it, with \"/s\" and without a role"

# The first move only records where the pointer is; moves along one line through it keep
# it running; one that leaves both its row and its column ends it.
start_saver
devices_do desk move 40 0
devices_do desk move -20 0
devices_do desk move 20 0
expect_running_after "a horizontal move"
devices_do desk move 0 30
expect_ended_by "a move in both directions from the first position"
pass "horizontal moves keep \"/s\" running, one in both directions ends it"
start_saver none
devices_do desk move 40 25
devices_do desk move -30 40
expect_running_after "a move without a role"
devices_do desk key Escape
expect_ended_by "a key after moves without a role"
pass "without a role moves do not end it"

# Devices of another seat, made before the start too. Its pointer, at a place of its own,
# moves the one pointer the saver follows.
start_saver
devices_do other move 25 0
devices_do desk move -5 0
expect_running_after "horizontal moves of the pointers of two seats"
devices_do desk move 0 20
expect_ended_by "moves of two seats' pointers that left the first position's row and column"
start_saver
devices_do other key Escape
expect_ended_by "a key on the second seat"
start_saver
devices_do other click
expect_ended_by "a click on the second seat"
pass "two seats move one pointer; the keyboard and the pointer of a second seat end it"

# A keyboard plugged in while it runs (wtype makes its own), beside the ones there were.
start_saver
press_key Escape
expect_ended_by "a keyboard plugged in while it ran"
pass "a keyboard plugged in while it runs ends it"

# A seat that appears while it runs, with its devices made after the start.
start_saver
swaymsg -q seat third fallback false || fail "sway made no third seat"
start_test_devices late third
devices_do late key Escape
expect_ended_by "a key on a seat that appeared while it ran"
pass "a seat that appears while it runs is followed"

# With a CD playing the left and right arrows change the track; the other keys end it.
use_private_copy
disc=$(make_tone_disc)
write_settings "BGM区分= 1" "BGMﾘﾋﾟｰﾄ= 0"
export VORTAN_CD_DEVICE="$disc" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/out.raw"
start_saver
devices_do desk key Right
devices_do desk key Left
expect_running_after "an arrow key with the CD"
devices_do desk key Down
expect_ended_by "the down arrow with the CD"
pass "with the CD the left and right arrows keep it running, the down arrow ends it"
