# "/s" covers the screen with the desktop, the storm changes it round the bottom centre,
# and a key ends it promptly and cleanly.
source "$(dirname "$0")/lib.sh"
start_display 800 600
paint_desktop
shot "$WORK/before.png"
start_vortan /s
wait_window Vortan_Main >/dev/null || fail "no saver window"
expect_desktop_then_storm "$WORK/before.png"
# Without music or pictures of the user's, the sound, CD and picture libraries stay unloaded.
pid=$(program_pid) || fail "no saver process"
loaded=$(grep -oE 'lib(SDL2|cdio|gdk_pixbuf|wmf)[^/]*$' "/proc/$pid/maps" | sort -u | tr '\n' ' ')
[ -z "$loaded" ] || fail "the storm loaded $loaded"
elapsed_ms=$(expect_key_ends_within 2000) || exit 1
sleep 0.3
[ -z "$(xdotool search --onlyvisible --name '^Vortan_Main$' 2>/dev/null)" ] || fail "window left behind"
pass "key ended the saver in ${elapsed_ms} ms"
