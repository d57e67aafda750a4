# The saver on KDE Plasma (a headless KWin of two outputs, which offers no wlroots screen copy):
# granted KWin's screenshot service by an entry that names it, it storms over each output's
# desktop as it was, and a key or a pointer move from a device that was there before it
# started ends it, leaving nothing behind. Not granted, or with no session bus, it starts on
# black and says why in one line; so it does when the service answers badly or not at all.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"

build=$(cd "$(dirname "$VORTAN")" && pwd)
use_private_copy
write_settings
mkdir -p "$WORK/stranger" && cp "$VORTAN" "$WORK/stranger/vortan" && cp "$(dirname "$VORTAN")/Vortan.ini" "$WORK/stranger/"
chmod -R a+rX "$WORK/program" "$WORK/stranger"

make_kde_session
kde_grant vortan-saver "$VORTAN /s" X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2
start_kwin 2 1280x720

# A wallpaper of its own on each output, through the layer shell's background.
make_wallpaper "$WORK/wall-0.png" 1280x720 7
make_wallpaper "$WORK/wall-1.png" 1280x720 11
chmod 644 "$WORK"/wall-*.png
kde_exec swaybg -o Virtual-0 -i "$WORK/wall-0.png" -m fill -o Virtual-1 -i "$WORK/wall-1.png" -m fill >"$WORK/swaybg.log" 2>&1 &
PIDS+=($!)
# Waits (about 5 s) until KWin's output $1 shows the wallpaper $2 (its centre pixel).
wait_for_kde_wallpaper() {
  local want got
  want=$(pixel "$2" 640 360)
  for _ in $(seq 50); do
    kwin_shot "$1" "$WORK/shown.ppm" && got=$(pixel "$WORK/shown.ppm" 640 360)
    same_colour "$want" "$got" && return 0
    sleep 0.1
  done
  return 1
}
for i in 0 1; do wait_for_kde_wallpaper Virtual-$i "$WORK/wall-$i.png" || fail "Virtual-$i shows no wallpaper"; done
start_test_devices desk

# The saver as nobody, the command "$@" /s; its stderr in out.log, its status in status.
start_kde_saver() { start_saver_through kde_exec "$@" /s; }
ends_and_leaves_nothing() {
  for _ in $(seq 100); do program_ended && break; sleep 0.1; done
  program_ended || fail "$1 did not end the saver"
  [ "$(cat "$WORK/status")" = 0 ] || fail "$1 ended the saver with status $(cat "$WORK/status")"
  for _ in $(seq 50); do pgrep -f "^$WORK/[a-z]+/vortan" >/dev/null || break; sleep 0.1; done
  ! pgrep -f "^$WORK/[a-z]+/vortan" >/dev/null || fail "a copy of the saver outlived $1: $(pgrep -af "^$WORK/[a-z]+/vortan")"
  for i in 0 1; do wait_for_kde_wallpaper Virtual-$i "$WORK/wall-$i.png" || fail "Virtual-$i stayed covered after $1"; done
}

# how it ends | the input that ends it
while IFS='|' read -r name input <&3; do
  for i in 0 1; do kwin_shot Virtual-$i "$WORK/kde-$name-$i-before.ppm" || fail "no screenshot of Virtual-$i"; done
  start_kde_saver "$VORTAN"
  # Each output's first frames at once: the copy on the second may start while the first is looked at.
  opening=()
  for i in 0 1; do expect_opening_on_desktop "kde-$name-$i" kwin_shot Virtual-$i & opening+=($!); done
  for pid in "${opening[@]}"; do wait "$pid" || exit 1; done
  for i in 0 1; do expect_storm_churns "kde-$name-$i" 1280 720 kwin_shot Virtual-$i; done
  [ ! -s "$WORK/out.log" ] || fail "the granted saver complained: $(cat "$WORK/out.log")"
  devices_do desk "$input"
  ends_and_leaves_nothing "$name"
  pass "$name ends the saver over both desktops, and nothing is left"
done 3<<CASES
key|key 1
move|move 40 30
CASES

# A session bus of the test's own, where a stand-in for KWin's service answers in one way,
# good or bad, named by $1 (empty: where no one offers the service, as for a KWin before it).
start_stand_in() {
  kde_exec dbus-daemon --session --nofork --address="unix:path=$KDE/shots/stand-in-bus" >"$WORK/stand-in-bus.log" 2>&1 &
  STAND_IN_BUS=$!
  PIDS+=($STAND_IN_BUS)
  for _ in $(seq 100); do [ -S "$KDE/shots/stand-in-bus" ] && break; sleep 0.05; done
  STAND_IN_PID=""
  [ "$1" = empty ] && return
  kde_exec env DBUS_SESSION_BUS_ADDRESS="unix:path=$KDE/shots/stand-in-bus" \
    "$build/vortan_fake_kwin_screenshot" "$1" 1280 720 >"$WORK/stand-in.out" 2>"$WORK/stand-in.log" &
  STAND_IN_PID=$!
  PIDS+=($STAND_IN_PID)
  for _ in $(seq 100); do grep -q ready "$WORK/stand-in.out" && break; sleep 0.05; done
  grep -q ready "$WORK/stand-in.out" || fail "the stand-in did not start: $(cat "$WORK/stand-in.log")"
}
stop_stand_in() {
  kill $STAND_IN_PID "$STAND_IN_BUS" 2>/dev/null
  wait $STAND_IN_PID "$STAND_IN_BUS" 2>/dev/null
  rm -f "$KDE/shots/stand-in-bus"
}

plain="vortan: this compositor offers no screen copy (zwlr_screencopy_manager_v1): the saver starts on black in place of the desktop"
# the case | the program | the saver's session bus: KWin's, none (nothing names one and none is
# in XDG_RUNTIME_DIR), or a stand-in's answering in the way named | the colour that covers
# Virtual-0 | why KWin gave no picture (plain: the line of a compositor without any capture;
# empty: it gave one)
while IFS='|' read -r name program bus colour why <&3; do
  case $bus in
    kwin) start_kde_saver "$program" ;;
    none) start_kde_saver env -u DBUS_SESSION_BUS_ADDRESS "$program" ;;
    *) start_stand_in "$bus"
       start_kde_saver env DBUS_SESSION_BUS_ADDRESS="unix:path=$KDE/shots/stand-in-bus" "$program" ;;
  esac
  unlike=-1
  for _ in $(seq 80); do
    sleep 0.1
    kwin_shot Virtual-0 "$WORK/fallback.ppm" || continue
    unlike=$(pixels_unlike "$WORK/fallback.ppm" "$colour")
    [ "$unlike" = 0 ] && break
  done
  cp "$WORK/fallback.ppm" "${E2E_SHOTS:-$WORK}/wayland-kde-$name.ppm" 2>/dev/null
  [ "$unlike" = 0 ] || fail "$name: the saver does not cover Virtual-0 with rgb($colour) ($unlike pixels differ)"
  case $why in
    plain) line=$plain ;;
    "") line="" ;;
    *) line="vortan: KWin's screenshot service gave no picture of Virtual-0 ($why): the saver starts on black in place of the desktop" ;;
  esac
  [ "$(cat "$WORK/out.log")" = "$line" ] || fail "$name: stderr is not \"$line\": $(cat "$WORK/out.log")"
  devices_do desk key 1
  ends_and_leaves_nothing "a key ($name)"
  [ "$bus" = kwin ] || [ "$bus" = none ] || stop_stand_in
  pass "$name: the saver starts on rgb($colour)${why:+, says why in one line,} and a key ends it"
done 3<<CASES
not granted|$WORK/stranger/vortan|kwin|0,0,0|org.kde.KWin.ScreenShot2.Error.NoAuthorized: no installed entry names $WORK/stranger/vortan with X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2
no session bus|$VORTAN|none|0,0,0|plain
no such service|$VORTAN|empty|0,0,0|plain
RGB32 rows|$VORTAN|rgb32|32,128,224|
RGBX8888 rows|$VORTAN|rgbx|32,128,224|
a refusal over two lines|$VORTAN|refuse|0,0,0|org.kde.KWin.ScreenShot2.Error.InvalidScreen: Invalid screen requested by the caller
no answer|$VORTAN|silent|0,0,0|no answer in time
no rows|$VORTAN|no-rows|0,0,0|the picture's rows did not come in time
half the rows|$VORTAN|short|0,0,0|the picture ended after 1843200 of 3686400 bytes
an absurd size|$VORTAN|huge|0,0,0|a picture of 100000x720 with rows of 400000 bytes
three bytes a pixel|$VORTAN|rgb888|0,0,0|pixels of format 13, which the saver does not read
CASES
stop_kwin
