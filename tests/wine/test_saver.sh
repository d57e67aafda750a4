# Vortan.scr "/s" over a Wine desktop window: it opens on the desktop, the picture churns
# round the bottom centre, and a key ends it within a second with status 0; another program
# coming forward ends it too.
source "$(dirname "$0")/lib.sh"
start_helper desktop
wait_window desktop >/dev/null || fail "no desktop window"
sleep 0.3
shot "$WORK/before.png"
start_vortan /s
wait_window Vortan_Main >/dev/null || fail "no saver window"
expect_desktop_then_storm "$WORK/before.png"
cp "$WORK/poll.png" "${E2E_SHOTS:-$WORK}/wine_saver.png" 2>/dev/null
elapsed_ms=$(expect_key_ends_within 1000) || exit 1
pass "key ended the saver in ${elapsed_ms} ms"

start_vortan /s
wait_window Vortan_Main >/dev/null || fail "no saver window"
start_helper foreground
for _ in $(seq 60); do program_ended && break; sleep 0.05; done
[ "$(wait_exit 1)" = 0 ] || fail "the saver stayed when another program came forward"
pass "another program coming forward ended the saver"
