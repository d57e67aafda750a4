# Vortan.scr "/p <hwnd>": the still shows inside a host window of another program and the
# preview ends when the host destroys it; a number that names no window ends at once.
source "$(dirname "$0")/lib.sh"
start_helper host 100 100 152 112 "$WORK/host.txt"
wait_window host_pane >/dev/null || fail "no host window"
for _ in $(seq 50); do [ -s "$WORK/host.txt" ] && break; sleep 0.05; done
host=$(tr -d '\r\n' <"$WORK/host.txt")
start_vortan /p "$host"
sleep 1.5
[ "$(wait_exit 0)" = running ] || fail "the preview ended by itself"
shot "$WORK/preview.png"
cp "$WORK/preview.png" "${E2E_SHOTS:-$WORK}/wine_preview.png" 2>/dev/null
# The still has a black frame and the whirled desktop inside; the host was plain grey.
inner=$(pixel "$WORK/preview.png" 150 150)
corner=$(pixel "$WORK/preview.png" 102 102)
dark() { IFS=, read -r r g b <<<"$1"; [ "$r" -lt 24 ] && [ "$g" -lt 24 ] && [ "$b" -lt 24 ]; }
dark "$corner" || fail "no still in the host (corner $corner)"
[ "$inner" != "128,128,128" ] && ! dark "$inner" || fail "no still in the host (inner $inner)"
pass "still shown in the host pane (corner $corner, inside $inner)"
touch "$WORK/host.txt.close"
[ "$(wait_exit 3)" = 0 ] || fail "the preview did not end with its host"
pass "preview ended with its host"

start=$(date +%s%N)
start_vortan /p 12345
[ "$(wait_exit 3)" = 0 ] || fail "a handle of no window did not end the preview"
pass "a handle of no window ends at once ($(( ($(date +%s%N) - start) / 1000000 )) ms)"
