# Saving the settings is one change of the file: a dialog killed at any moment after OK
# leaves the old file or the new one, never a mix, and the next save clears what it left.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/dialog_lib.sh"
start_display 1280 1024

# Every key differs from what OK writes back (numbers without their blank), and a long
# comment makes each write of the file take a while.
lines=()
for key in 画像ﾁｪﾝｼﾞ=0 画像のｻｲｽﾞ=0 画像のﾌｫﾙﾀﾞ= 画像種類_0=1 画像種類_1=1 画像種類_2=1 画像種類_3=1 \
           BGM区分=0 BGMﾘﾋﾟｰﾄ=0 BGMﾌｧｲﾙ= 北上する速さ=40; do
  lines+=("$key" "; $(head -c 200000 /dev/zero | tr '\0' 'x')")
done
write_settings "${lines[@]}"
cp "$PROG/Vortan.ini" "$WORK/old.ini"

press_ok() {
  local x y w h
  read -r x y w h < <(window_place "$DIALOG")
  xdotool mousemove $((x + 4 + 388)) $((y + 23 + 342)) click 1
}

# One save to the end gives the new file.
open_dialog
press_ok
dialog_closed || fail "OK did not close"
cp "$PROG/Vortan.ini" "$WORK/new.ini"
cmp -s "$WORK/new.ini" "$WORK/old.ini" && fail "OK changed nothing"
grep -qx '北上する速さ= 40' <(ini_text) || fail "the new file lacks the speed"

# The dialog killed at many moments after OK: as soon as the file has changed once, and
# after fixed delays.
kill_dialog_after() {
  if [ "$1" = change ]; then
    local inode=$2
    for _ in $(seq 2000); do [ "$(stat -c %i "$PROG/Vortan.ini")" != "$inode" ] && break; done
  else
    sleep "$1"
  fi
  kill -KILL "$DIALOG_PID" 2>/dev/null
  wait "$DIALOG_PID" 2>/dev/null
}
mixed=0 old=0 new=0
for moment in change change change 0 0.002 0.005 0.01 0.02 0.05; do
  cp "$WORK/old.ini" "$PROG/Vortan.ini"
  open_dialog
  inode=$(stat -c %i "$PROG/Vortan.ini")
  press_ok
  kill_dialog_after "$moment" "$inode"
  if cmp -s "$PROG/Vortan.ini" "$WORK/old.ini"; then old=$((old + 1))
  elif cmp -s "$PROG/Vortan.ini" "$WORK/new.ini"; then new=$((new + 1))
  else mixed=$((mixed + 1)); cp "$PROG/Vortan.ini" "$WORK/mixed.ini"
  fi
done
echo "killed after OK: $old old, $new new, $mixed mixed"
[ "$mixed" = 0 ] || fail "a killed save left a mix of old and new keys"
pass "a dialog killed after OK leaves the old file or the new one"

# Whatever the killed saves left, the next save clears it; nothing else in the folder goes.
touch "$PROG/.Vortan.ini.Ab12Cd" "$PROG/.Vortan.ini.bak"
cp "$WORK/old.ini" "$PROG/Vortan.ini"
open_dialog
press_ok
dialog_closed || fail "OK did not close"
cmp -s "$PROG/Vortan.ini" "$WORK/new.ini" || fail "the last save wrote another file"
left=$(cd "$PROG" && ls -A | grep -v -x -e vortan -e Vortan.ini -e .Vortan.ini.bak)
[ -z "$left" ] || fail "temporary files outlived the save: $left"
[ -e "$PROG/.Vortan.ini.bak" ] || fail "the save removed a file of another name"
pass "the next save clears what killed saves left"
