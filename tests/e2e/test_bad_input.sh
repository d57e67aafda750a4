# Hostile input: no display, odd music and CD files, a huge picture folder, slow pictures.
# The program ends or goes on as it should, never hangs, aborts or runs away with memory.
source "$(dirname "$0")/lib.sh"
use_private_copy

# No display, or one that is not there: a plain message and status 1 in every role.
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

start_display 640 480
export SDL_AUDIODRIVER=dummy

# The saver with the settings given starts its window within $1 seconds and a key ends it
# at once; $2 names the case.
saver_starts_and_ends() {
  local limit=$1 case=$2
  start_vortan /s
  wait_window Vortan_Main "$limit" >/dev/null || fail "no saver window $case"
  sleep 0.3
  xdotool key Escape
  [ "$(wait_exit 3)" = 0 ] || fail "the saver did not end on a key $case"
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
printf '[Section]\r\n\x89\xE6\x91\x9C\x82\xCC\xCC\xAB\xD9\xC0\xDE=%s\r\n' "$WORK/pics" >"$PROG/Vortan.ini"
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
