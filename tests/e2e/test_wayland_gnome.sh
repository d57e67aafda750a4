# The saver on GNOME (a headless GNOME Shell of two monitors, which offers neither the layer
# shell nor a screen copy): with the user's consent to the desktop portal's screenshot in the
# permission store, it storms over each monitor's desktop as it was, and a key or a pointer
# move from a device that was there before it started ends it, leaving no process and no
# picture behind; started over the Overview it closes it. Without the consent it starts on
# black at once, no dialog is asked and no notification's banner shows over it; so it starts
# when the portal (a stand-in) answers late, badly or no, and a late picture is still
# removed. The settings dialog asks for the consent.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"

build=$(cd "$(dirname "$VORTAN")" && pwd)
GNOME_HELPER_PROGRAM="$build/vortan_gnome_session"
use_private_copy
write_settings
chmod -R a+rX "$WORK/program"
trap 'stop_gnome; cleanup' EXIT

make_gnome_session
start_gnome 1280x720 1024x768
start_gnome_session_helper
monitors=(1280x720+0+0 1024x768+1280+0)
# Blocks of plain colours: GNOME Shell writes such a picture of the stage at once, where a
# photograph's takes it longer than the saver waits on a machine without a GPU.
make_wallpaper "$WORK/wall-fine.png" 1280x720 7
"$IM_CONVERT" "$WORK/wall-fine.png" -scale 160x90! -scale 1280x720! "$WORK/wall.png"
chmod 644 "$WORK/wall.png"
for key in picture-uri picture-uri-dark; do
  as_gnome gsettings set org.gnome.desktop.background $key "file://$WORK/wall.png" || fail "no wallpaper set"
done
# The shell starts with its Overview open; the storm's cases start on the desktop itself.
gnome_overview false || fail "the Overview stays open"
want=$(pixel "$WORK/wall.png" 640 500)
for _ in $(seq 100); do
  gnome_shot "${monitors[0]}" "$WORK/shown.ppm" && same_colour "$want" "$(pixel "$WORK/shown.ppm" 640 500)" && break
  sleep 0.1
done
same_colour "$want" "$(pixel "$WORK/shown.ppm" 640 500)" || fail "GNOME shows no wallpaper"

# The program as nobody, the command "$@" (the saver unless given); its stderr in out.log, its
# status in status, its pid in saver.pid.
start_gnome_saver() {
  [ $# -gt 0 ] || set -- "$VORTAN" /s
  start_saver_through gnome_exec "$@"
}
# Monitor $1 ("WxH+X+Y") shows what the picture $2 showed (in 144 coarse cells).
shows_again() {
  local cells=144
  "$IM_CONVERT" "$2" -scale 16x9! "$WORK/again-before.png"
  for _ in $(seq 50); do
    gnome_shot "$1" "$WORK/again.ppm" && "$IM_CONVERT" "$WORK/again.ppm" -scale 16x9! "$WORK/again-now.png" &&
      cells=$(compare -metric AE -fuzz 12% "$WORK/again-before.png" "$WORK/again-now.png" null: 2>&1 | cut -d' ' -f1)
    [ "$cells" -lt 36 ] && return 0
    sleep 0.1
  done
  return 1
}
ends_and_leaves_nothing() {
  local i
  for _ in $(seq 100); do program_ended && break; sleep 0.1; done
  program_ended || fail "$1 did not end the saver"
  [ "$(cat "$WORK/status")" = 0 ] || fail "$1 ended the saver with status $(cat "$WORK/status")"
  for _ in $(seq 50); do pgrep -f "^$WORK/program/vortan" >/dev/null || break; sleep 0.1; done
  ! pgrep -f "^$WORK/program/vortan" >/dev/null || fail "a copy of the saver outlived $1"
  for i in 0 1; do shows_again "${monitors[i]}" "$WORK/$2-$i-before.ppm" || fail "monitor $i stayed covered after $1"; done
  [ -z "$(find "$GNOME/home" -name '*.png')" ] || fail "pictures were left in HOME: $(find "$GNOME/home" -name '*.png')"
}
layer_line="vortan: this compositor has no layer shell (zwlr_layer_shell_v1): the saver is an ordinary full-screen window"

gnome_consent yes || fail "the permission store took no consent"
# The portal runs in a session once a program has used it: one screenshot through it starts it.
as_gnome gdbus call --session -d org.freedesktop.portal.Desktop -o /org/freedesktop/portal/desktop \
  -m org.freedesktop.portal.Screenshot.Screenshot '' "{'interactive': <false>}" >/dev/null || fail "no desktop portal"
for _ in $(seq 100); do [ -n "$(find "$GNOME/home" -name '*.png')" ] && break; sleep 0.1; done
[ -n "$(find "$GNOME/home" -name '*.png')" ] || fail "the desktop portal took no screenshot"
rm -f "$GNOME"/home/*.png
# how it ends | the input that ends it
while IFS='|' read -r name input <&3; do
  for i in 0 1; do gnome_shot "${monitors[i]}" "$WORK/gnome-$name-$i-before.ppm" || fail "no screenshot of monitor $i"; done
  start_gnome_saver
  for i in 0 1; do expect_opening_on_desktop "gnome-$name-$i" gnome_shot "${monitors[i]}"; done
  for i in 0 1; do expect_storm_churns "gnome-$name-$i" "${monitors[i]%%x*}" "$(echo "${monitors[i]}" | cut -dx -f2 | cut -d+ -f1)" gnome_shot "${monitors[i]}"; done
  [ "$(cat "$WORK/out.log")" = "$layer_line" ] || fail "the consenting saver complained: $(cat "$WORK/out.log")"
  gnome_helper "$input" || fail "the remote-desktop session is gone"
  ends_and_leaves_nothing "$name" "gnome-$name"
  pass "$name ends the saver over both monitors' desktops, and nothing is left"
done 3<<CASES
key|key 1
move|move 40 30
CASES

# GNOME's Overview shows every window as a small picture of it: the saver, started over it,
# closes it and covers the monitors, over the Overview as it was.
gnome_overview true || fail "the Overview did not open"
# Its opening animation is over once two screenshots in a row are the same.
gnome_shot "${monitors[0]}" "$WORK/still-a.ppm"
for _ in $(seq 50); do
  gnome_shot "${monitors[0]}" "$WORK/still-b.ppm"
  [ "$(compare -metric AE "$WORK/still-a.ppm" "$WORK/still-b.ppm" null: 2>&1 | cut -d' ' -f1)" = 0 ] && break
  mv "$WORK/still-b.ppm" "$WORK/still-a.ppm"
done
for i in 0 1; do gnome_shot "${monitors[i]}" "$WORK/overview-$i-before.ppm" || fail "no screenshot of monitor $i"; done
start_gnome_saver
for i in 0 1; do expect_opening_on_desktop "overview-$i" gnome_shot "${monitors[i]}"; done
gnome_overview_is false || fail "the Overview stayed open under the saver"
gnome_helper key 1 || fail "the remote-desktop session is gone"
for _ in $(seq 100); do program_ended && break; sleep 0.1; done
program_ended && [ "$(cat "$WORK/status")" = 0 ] || fail "a key did not end the saver over the Overview"
pass "over the Overview the saver closes it and storms over both monitors"

# Screenshots of monitor $1 into $2 until it is all black, for up to eight seconds; prints how
# many pixels of the last one are not black (-1: no screenshot was taken).
black_within_8s() {
  local unlike=-1
  for _ in $(seq 80); do
    sleep 0.1
    gnome_shot "$1" "$2" || continue
    unlike=$(pixels_unlike "$2" 0,0,0)
    [ "$unlike" = 0 ] && break
  done
  echo "$unlike"
}

# A notification of GNOME's own kind (GTK's), from a program the Shell knows, named $1; with
# "Remove" as $2, taken back.
gnome_notify() {
  local call=(gdbus call --session -d org.gtk.Notifications -o /org/gtk/Notifications -m org.gtk.Notifications)
  if [ "${2:-}" = Remove ]; then
    as_gnome "${call[@]}.RemoveNotification" org.gnome.Shell.Extensions "$1" >/dev/null
  else
    as_gnome "${call[@]}.AddNotification" org.gnome.Shell.Extensions "$1" \
      "{'title': <'A notification'>, 'body': <'of another program'>}" >/dev/null
  fi
}

# the consent in the store: absent (never asked) or refused
while IFS='|' read -r consent <&3; do
  gnome_consent "$consent" || fail "the permission store kept a consent"
  for i in 0 1; do gnome_shot "${monitors[i]}" "$WORK/refused-$consent-$i-before.ppm" || fail "no screenshot of monitor $i"; done
  start_gnome_saver
  for i in 0 1; do
    unlike=$(black_within_8s "${monitors[i]}" "$WORK/refused.ppm")
    cp "$WORK/refused.ppm" "${E2E_SHOTS:-$WORK}/wayland-gnome-no-consent-$consent-$i.ppm" 2>/dev/null
    [ "$unlike" = 0 ] || fail "without consent ($consent) monitor $i is not all black ($unlike pixels differ): a dialog?"
  done
  # Another program's notification waits: no banner over the saver (one shows at once over a
  # desktop without it).
  gnome_notify "banner-$consent" || fail "no notification was sent"
  for _ in $(seq 15); do
    sleep 0.1
    gnome_shot "${monitors[0]}" "$WORK/banner.ppm" || continue
    unlike=$(pixels_unlike "$WORK/banner.ppm" 0,0,0)
    [ "$unlike" = 0 ] || fail "a notification's banner shows over the saver ($unlike pixels not black)"
  done
  gnome_notify "banner-$consent" Remove
  line="vortan: GNOME: the user has not let programs take screenshots through the desktop portal (run \"vortan /c\" to be asked): the saver starts on black in place of the desktop"
  [ "$(cat "$WORK/out.log")" = "$(printf '%s\n%s' "$layer_line" "$line")" ] || fail "without consent ($consent), stderr: $(cat "$WORK/out.log")"
  gnome_helper key 1 || fail "the remote-desktop session is gone"
  ends_and_leaves_nothing "a key (consent $consent)" "refused-$consent"
  [ "$(gnome_consent_now)" = "$consent" ] || fail "without consent ($consent) the store now holds $(gnome_consent_now)"
  pass "without consent ($consent) the saver starts on black at once, asks nothing, no banner shows over it, and a key ends it"
done 3<<CASES
absent
no
CASES

# A session bus of the test's own, where a stand-in for the portal answers in the way named:
# late (after the first frame's wait: the saver starts on black and still removes the
# picture once named), or with a name it must not take (outside the home folder, a link),
# or the user's no. What the answer named outside the home folder is left alone.
cp "$WORK/wall.png" "$GNOME/shots/outside.png"
chown 65534:65534 "$GNOME/shots/outside.png"
# the mode | why there is no picture | what is left in HOME afterwards
while IFS='|' read -r mode why left <&3; do
  as_gnome dbus-daemon --session --nofork --address="unix:path=$GNOME/shots/stand-in-bus" >"$WORK/stand-in-bus.log" 2>&1 &
  stand_in_bus=$!
  PIDS+=($stand_in_bus)
  for _ in $(seq 100); do [ -S "$GNOME/shots/stand-in-bus" ] && break; sleep 0.05; done
  as_gnome env DBUS_SESSION_BUS_ADDRESS="unix:path=$GNOME/shots/stand-in-bus" "$build/vortan_fake_portal" "$mode" \
    "$GNOME/shots/outside.png" >"$WORK/stand-in.out" 2>"$WORK/stand-in.log" &
  stand_in=$!
  PIDS+=($stand_in)
  for _ in $(seq 100); do grep -q ready "$WORK/stand-in.out" && break; sleep 0.05; done
  grep -q ready "$WORK/stand-in.out" || fail "the stand-in did not start: $(cat "$WORK/stand-in.log")"
  start_gnome_saver env DBUS_SESSION_BUS_ADDRESS="unix:path=$GNOME/shots/stand-in-bus" "$VORTAN" /s
  unlike=$(black_within_8s "${monitors[0]}" "$WORK/stand-in.ppm")
  [ "$unlike" = 0 ] || fail "$mode: the saver does not cover monitor 0 with black ($unlike pixels differ)"
  line="^vortan: the desktop portal gave no picture of [^ ]* ($why[^)]*): the saver starts on black in place of the desktop\$"
  tail -1 "$WORK/out.log" | grep -q "$line" || fail "$mode: stderr is not \"$why\": $(cat "$WORK/out.log")"
  # A late answer names its file while the saver runs.
  for _ in $(seq 50); do [ "$(ls "$GNOME/home")" = "$left" ] && break; sleep 0.1; done
  [ "$(ls "$GNOME/home")" = "$left" ] || fail "$mode: HOME holds \"$(ls "$GNOME/home")\", not \"$left\""
  ! program_ended || fail "$mode: the saver ended by itself"
  cmp -s "$WORK/wall.png" "$GNOME/shots/outside.png" || fail "$mode: the file outside HOME changed"
  gnome_helper key 1 || fail "the remote-desktop session is gone"
  for _ in $(seq 100); do program_ended && break; sleep 0.1; done
  program_ended && [ "$(cat "$WORK/status")" = 0 ] || fail "$mode: a key did not end the saver"
  kill $stand_in $stand_in_bus
  wait $stand_in $stand_in_bus 2>/dev/null
  rm -f "$GNOME/shots/stand-in-bus" "$GNOME/home/Screenshot.png"
  pass "$mode: the saver starts on black, says why in one line, and leaves HOME as \"$left\""
done 3<<CASES
late|no answer in time|
outside|the portal named a file outside the home folder|
link|the portal's picture is gone, or a link|Screenshot.png
refused|the user refused it|
CASES

# The consent is asked where the user can answer: the settings dialog (Qt on GNOME's
# Xwayland) asks the portal when it opens, the portal shows its question over it, and the
# picture the portal takes once allowed is removed. A Shell with Xwayland of its own for it.
stop_gnome
rm -f "$GNOME/xdg/bus-address" "$GNOME/xdg/shell.pid"
GNOME_X11=yes start_gnome 1280x720
start_gnome_session_helper
# the answer | the keys that give it (the question opens on Deny)
while IFS='|' read -r answer keys <&3; do
  gnome_consent absent || fail "the store keeps a consent"
  x_display=$(gnome_x_display) || fail "GNOME Shell offers no X display"
  start_gnome_saver env $x_display "$VORTAN" /c
  # The question is the dark box over the light dialog at the monitor's centre.
  asked=no
  for _ in $(seq 100); do
    sleep 0.1
    gnome_shot 1280x720+0+0 "$WORK/question.ppm" || continue
    [ "$(pixel "$WORK/question.ppm" 640 330 | tr ',' '\n' | awk '$1 > 80' | wc -l)" = 0 ] && asked=yes && break
  done
  cp "$WORK/question.ppm" "${E2E_SHOTS:-$WORK}/wayland-gnome-consent-question.ppm" 2>/dev/null
  [ $asked = yes ] || fail "the settings dialog did not ask for the consent"
  for key in $keys; do gnome_helper key "$key" || fail "the remote-desktop session is gone"; done
  for _ in $(seq 100); do [ "$(gnome_consent_now)" = "$answer" ] && break; sleep 0.1; done
  [ "$(gnome_consent_now)" = "$answer" ] || fail "the store holds $(gnome_consent_now) after $answer"
  for _ in $(seq 50); do [ -z "$(find "$GNOME/home" -name '*.png')" ] && break; sleep 0.1; done
  [ -z "$(find "$GNOME/home" -name '*.png')" ] || fail "the portal's picture was left in HOME after $answer"
  ! program_ended || fail "the answer ($answer) ended the settings dialog"
  kill "$(cat "$WORK/saver.pid")"
  for _ in $(seq 50); do program_ended && break; sleep 0.1; done
  pass "the settings dialog asks for the consent, the answer ($answer) is stored, and no picture is left"
done 3<<CASES
yes|15 28
no|28
CASES
