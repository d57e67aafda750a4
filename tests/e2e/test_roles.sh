# Roles that end at once, and the refusal of a second instance while the saver runs.
source "$(dirname "$0")/lib.sh"
start_display 640 480

for line in "/x" "S"; do
  start_vortan $line
  [ "$(wait_exit 3)" = 0 ] || fail "'$line' did not end at once"
  pass "'$line' ends at once"
done
[ -z "$(xdotool search --onlyvisible --name 'Vortan' 2>/dev/null)" ] || fail "a window was left"

"$VORTAN" /s >"$WORK/first.log" 2>&1 &
first=$!
PIDS+=($first)
wait_window Vortan_Main >/dev/null || fail "no saver window"
for line in "/s" "" "/p 12345" "/c"; do
  start_vortan $line
  [ "$(wait_exit 3)" = 0 ] || fail "second start '$line' did not end at once"
done
pass "second starts end at once"
kill -0 "$first" || fail "the first saver died"
press_key_until_ended q 3 process_gone "$first" >/dev/null || fail "the first saver did not end"
pass "first saver ended by a key"
