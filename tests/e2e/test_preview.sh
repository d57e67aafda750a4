# "/p <id>" shows the still inside the host's window and ends when that window is destroyed.
source "$(dirname "$0")/lib.sh"
start_display 640 480
# The host pane: an ordinary grey window of another program (ImageMagick's display).
"$IM_CONVERT" -size 152x112 xc:gray50 "$WORK/host.png"
show_picture host_pane 152x112+100+100 "$WORK/host.png"
host_pid=$SHOWN_PID
host=$(wait_window host_pane) || fail "no host window"
start_vortan /p "$host"
for _ in $(seq 50); do  # the still follows the preview's start
  shot "$WORK/preview.png"
  [ "$(pixel "$WORK/preview.png" 150 150)" != "127,127,127" ] && break
  sleep 0.1
done
[ "$(wait_exit 0)" = running ] || fail "the preview ended by itself"
shot "$WORK/preview.png"
# The still has a black frame and the whirled desktop inside; the host was plain grey. The
# host's own border may shift its client area by a pixel or two.
inner=$(pixel "$WORK/preview.png" 150 150)
corner=$(pixel "$WORK/preview.png" 105 105)
dark() { IFS=, read -r r g b <<<"$1"; [ "$r" -lt 24 ] && [ "$g" -lt 24 ] && [ "$b" -lt 24 ]; }
dark "$corner" || fail "no still in the host (corner $corner)"
[ "$inner" != "127,127,127" ] || fail "no still in the host (inner $inner)"
pass "still shown in the host pane"
kill "$host_pid"
[ "$(wait_exit 3)" = 0 ] || fail "the preview did not end with its host"
pass "preview ended with its host"
