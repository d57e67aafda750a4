# What ends the saver: a click; with "/s" a diagonal move but not a horizontal one; with an
# empty command line no move at all.
source "$(dirname "$0")/lib.sh"
start_display 640 480

start_vortan /s
wait_window Vortan_Main >/dev/null || fail "no saver window"
sleep 0.3
xdotool click 1
[ "$(wait_exit 3)" = 0 ] || fail "a click did not end the saver"
pass "click ends"

start_vortan /s
wait_window Vortan_Main >/dev/null || fail "no saver window"
sleep 0.3
xdotool mousemove 100 100; sleep 0.2
xdotool mousemove 300 100; sleep 0.2
xdotool mousemove 200 100; sleep 0.3
[ "$(wait_exit 1)" = running ] || fail "a horizontal move ended the saver"
pass "horizontal move keeps it running"
xdotool mousemove 250 250
[ "$(wait_exit 3)" = 0 ] || fail "a diagonal move did not end the saver"
pass "diagonal move ends"

start_vortan
wait_window Vortan_Main >/dev/null || fail "no saver window"
sleep 0.3
for p in "10 10" "300 200" "50 400" "600 30"; do xdotool mousemove $p; sleep 0.1; done
[ "$(wait_exit 1)" = running ] || fail "a move ended the saver without command line"
pass "moves ignored without command line"
key_ends_program Escape 3 "a key did not end it"
pass "key ends it"
