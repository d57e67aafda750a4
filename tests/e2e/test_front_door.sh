# The front door: --help and --version need no display, an unknown switch gets the usage and
# status 1, a missing value is refused, a bad value is told and dropped, and the run's settings (here a picture folder
# whose name code page 932 cannot hold) count without touching Vortan.ini.
source "$(dirname "$0")/lib.sh"
use_private_copy
for switch in --help -help -h --version -version; do
  out=$(env -u DISPLAY "$VORTAN" $switch 2>&1) || fail "$switch did not end with status 0"
  [ -n "$out" ] || fail "$switch printed nothing"
done
[[ "$(env -u DISPLAY "$VORTAN" --version)" == *1.1.0* ]] || fail "--version does not say 1.1.0"
[[ "$(env -u DISPLAY "$VORTAN" --help)" == *--window-id* ]] || fail "--help does not list the switches"
pass "--help and --version answer without a display, in both dash styles"

for switch in --bogus -bogus -stop; do
  env -u DISPLAY "$VORTAN" $switch >"$WORK/out.txt" 2>"$WORK/err.txt"
  status=$?
  [ "$status" = 1 ] || fail "$switch gave status $status"
  [ ! -s "$WORK/out.txt" ] && grep -q -- "$switch" "$WORK/err.txt" && grep -q Usage "$WORK/err.txt" ||
    fail "$switch was not answered with the usage on stderr: $(head -3 "$WORK/err.txt")"
done
pass "an unknown switch is answered with the usage text and status 1"

# A switch's value left out, or a role in its place (the switch would take the role, and the
# run would not be the one asked for): refused with status 1 before any display is needed.
for line in "--speed /s" "--folder /c" "-folder -p 1234" "--speed" "--window-id" "--backend /a" "-display /c"; do
  env -u DISPLAY "$VORTAN" $line >"$WORK/out.txt" 2>"$WORK/err.txt"
  status=$?
  [ "$status" = 1 ] || fail "'$line' gave status $status"
  grep -q -- "^vortan: ${line%% *} wants a value" "$WORK/err.txt" ||
    fail "'$line' was not refused for its missing value: $(head -3 "$WORK/err.txt")"
done
pass "a switch without its value, or with a role in its place, is refused with status 1"

# A folder whose name is not UTF-8 (Latin-1 "Ö") cannot be shown: told, and the stored one counts.
latin="$WORK/Urlaub "$'\xd6'"sterreich"
mkdir -p "$latin"
env -u DISPLAY "$VORTAN" --folder "$latin" /s >"$WORK/out.txt" 2>"$WORK/err.txt"
grep -q -- "^vortan: --folder wants a folder whose name is UTF-8" "$WORK/err.txt" ||
  fail "a folder name that is not UTF-8 was not told: $(head -3 "$WORK/err.txt")"
pass "a folder name that is not UTF-8 is told"

start_display 320 240
paint_desktop
pictures="$WORK/Urlaub Österreich"
mkdir -p "$pictures"
"$IM_CONVERT" -size 320x240 xc:'#E01010' BMP3:"$pictures/a.bmp"
write_settings "画像のﾌｫﾙﾀﾞ=" "北上する速さ= 25"
cp "$(dirname "$VORTAN")/Vortan.ini" "$WORK/before.ini"
start_vortan --speed fast --folder "$pictures" --fit /s
wait_window Vortan_Main >/dev/null || fail "no saver window: $(cat "$WORK/out.log")"
wait_for_red_at 12 12 || fail "the saver did not show the folder given by --folder ($r,$g,$b)"
key_ends_program q 3 "the saver did not end"
[ "$(grep -c '10 to 100' "$WORK/out.log")" = 1 ] || fail "the bad --speed was not told once: $(cat "$WORK/out.log")"
cmp -s "$WORK/before.ini" "$(dirname "$VORTAN")/Vortan.ini" || fail "the run's settings changed Vortan.ini"
pass "a bad --speed is told once, a folder named \"Urlaub Österreich\" is shown, Vortan.ini stays as it was"

# The toolkit's -display names the display for the whole program, DISPLAY unset or not: the
# saver's own drawing (the folder's red) shows there too.
( env -u DISPLAY "$VORTAN" -display "$DISPLAY" --folder "$pictures" /s >"$WORK/out.log" 2>&1; echo $? >"$WORK/status" ) &
VORTAN_RUNNER=$!
PIDS+=($VORTAN_RUNNER)
wait_window Vortan_Main >/dev/null || fail "no saver window with -display and no DISPLAY: $(cat "$WORK/out.log")"
wait_for_red_at 12 12 || fail "the saver with -display did not draw the folder's picture ($r,$g,$b)"
key_ends_program q 3 "the saver with -display did not end"
pass "-display names the display of the toolkit and of the saver's own drawing"
