# The real daemon: XScreenSaver with Vortan as its one display mode. Once it blanks, Vortan
# runs and draws in the daemon's window, and the daemon never has to start it again.
source "$(dirname "$0")/lib.sh"
command -v xscreensaver >/dev/null || fail "xscreensaver is not installed"
start_display 640 480
paint_desktop
use_private_copy
# A picture of its own to show, so that what is drawn does not hang on the daemon's image loader.
mkdir -p "$WORK/pictures"
"$IM_CONVERT" -seed 11 -size 640x480 plasma:fractal -blur 0x8 -auto-level BMP3:"$WORK/pictures/a.bmp"
write_settings "画像のﾌｫﾙﾀﾞ=$WORK/pictures" "北上する速さ= 100"
chmod -R a+rX "$WORK"
# The daemon refuses to run as the superuser: an ordinary user runs it.
home="$WORK/home"
mkdir -p "$home"
cat >"$home/.xscreensaver" <<END
mode:		one
selected:	0
timeout:	0:01:00
lock:		False
fade:		False
unfade:		False
splash:		False
grabDesktopImages:	True
chooseRandomImages:	False
programs:	$VORTAN --root \\n
END
chown -R 65534:65534 "$home"
as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$home" "$@"; }
as_user xscreensaver -no-splash -verbose >"$WORK/daemon.log" 2>&1 &
PIDS+=($!)
# A busy machine may take the daemon a while to start and to fork its display mode.
for _ in $(seq 400); do as_user xscreensaver-command -time >/dev/null 2>&1 && break; sleep 0.05; done
# Blanking now rather than after the shortest idle time the daemon allows (a minute).
as_user xscreensaver-command -activate >/dev/null 2>&1 || fail "the daemon does not answer"
for _ in $(seq 400); do pid=$(pgrep -f -- "$VORTAN --root") && break; sleep 0.05; done
[ -n "${pid:-}" ] || fail "the daemon did not start Vortan: $(tail -5 "$WORK/daemon.log")"
PIDS+=($pid)
sleep 1
shot "$WORK/blanked.png"
count=$(wait_for_pixels "$WORK/blanked.png" 640x480+0+0 "-gt 5000")
[ "$count" -gt 5000 ] || fail "nothing is drawn after blanking ($count pixels changed)"
pass "after the daemon blanks, Vortan draws ($count pixels changed)"
sleep 2
# Another test's copy that is still ending may match the command line too: the first one's
# life and the daemon's own count of starts tell.
kill -0 "$pid" 2>/dev/null || fail "Vortan is not the same process any more: $(tail -5 "$WORK/daemon.log")"
starts=$(grep -c 'forked.*vortan --root' "$WORK/daemon.log")
[ "$starts" = 1 ] || fail "the daemon started Vortan $starts times"
pass "the daemon started Vortan once and it kept running"
