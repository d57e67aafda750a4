# The front door: --help and --version need no display, a bad value is refused on stderr with
# status 1, and the run's settings (here a picture folder) count without touching Vortan.ini.
source "$(dirname "$0")/lib.sh"
use_private_copy
for switch in --help --version; do
  out=$(env -u DISPLAY "$VORTAN" $switch 2>&1) || fail "$switch did not end with status 0"
  [ -n "$out" ] || fail "$switch printed nothing"
done
[[ "$(env -u DISPLAY "$VORTAN" --version)" == *1.1.0* ]] || fail "--version does not say 1.1.0"
[[ "$(env -u DISPLAY "$VORTAN" --help)" == *--window-id* ]] || fail "--help does not list the switches"
pass "--help and --version answer without a display"

env -u DISPLAY "$VORTAN" --speed fast /s >"$WORK/out.txt" 2>"$WORK/err.txt"
status=$?
[ "$status" = 1 ] || fail "a bad --speed gave status $status"
[ ! -s "$WORK/out.txt" ] && grep -q '10 to 100' "$WORK/err.txt" || fail "a bad --speed was not explained on stderr: $(cat "$WORK/err.txt")"
pass "a bad value is refused with status 1 and says what it should be"

start_display 320 240
paint_desktop
mkdir -p "$WORK/pictures"
"$IM_CONVERT" -size 320x240 xc:'#E01010' BMP3:"$WORK/pictures/a.bmp"
write_settings "画像のﾌｫﾙﾀﾞ=" "北上する速さ= 25"
cp "$(dirname "$VORTAN")/Vortan.ini" "$WORK/before.ini"
start_vortan --folder "$WORK/pictures" --fit /s
wait_window Vortan_Main >/dev/null || fail "no saver window"
wait_for_red_at 12 12 || fail "the saver did not show the folder given by --folder ($r,$g,$b)"
xdotool key q
[ "$(wait_exit 3)" = 0 ] || fail "the saver did not end"
cmp -s "$WORK/before.ini" "$(dirname "$VORTAN")/Vortan.ini" || fail "the run's settings changed Vortan.ini"
pass "--folder counts for the run and Vortan.ini stays as it was"
