# Shared steps of the Wayland tests: a headless sway of our own (run as nobody: sway refuses
# to run as root) with a wallpaper worth capturing, screenshots with grim, keys with wtype; a
# headless KWin session; a keyboard and a pointer made before the program starts.
# Sourced after lib.sh.

# Starts sway with HEADLESS-1 at $1 (WxH) over the wallpaper $2, lines $3 added to its
# configuration; waits until it shows the wallpaper.
start_sway() {
  local size=$1 wallpaper=$2 extra=${3:-}
  FIRST_OUTPUT_SIZE=$size FIRST_WALLPAPER=$wallpaper
  chmod 711 "$WORK"
  chmod 644 "$wallpaper"
  mkdir -p "$WORK/xdg" && chmod 700 "$WORK/xdg" && chown 65534:65534 "$WORK/xdg"
  printf 'xwayland disable\ndefault_border none\noutput HEADLESS-1 mode %s position 0 0 bg %s fill\n%s\n' \
    "$size" "$wallpaper" "$extra" >"$WORK/sway.config"
  chmod 644 "$WORK/sway.config"
  XDG_RUNTIME_DIR="$WORK/xdg" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    setpriv --reuid=65534 --regid=65534 --clear-groups sway -c "$WORK/sway.config" >"$WORK/sway.log" 2>&1 &
  PIDS+=($!)
  export XDG_RUNTIME_DIR="$WORK/xdg" WAYLAND_DISPLAY=wayland-1
  unset DISPLAY QT_QPA_PLATFORM
  for _ in $(seq 200); do
    SWAYSOCK=$(ls "$WORK"/xdg/sway-ipc.*.sock 2>/dev/null | head -1)
    [ -n "$SWAYSOCK" ] && [ -S "$WORK/xdg/wayland-1" ] && break
    sleep 0.05
  done
  export SWAYSOCK
  [ -n "$SWAYSOCK" ] || fail "sway did not start: $(tail -3 "$WORK/sway.log")"
  wait_for_wallpaper "$size" "$wallpaper" || fail "sway shows no wallpaper"
}

# Waits (about 5 s) until the screen's centre shows the wallpaper $2 of an output $1 (WxH,
# device pixels), whose left edge is $3 (0) in the compositor's logical pixels, at scale $4 (1).
wait_for_wallpaper() {
  local size=$1 wallpaper=$2 left=${3:-0} scale=${4:-1} width height want got
  width=${size%x*} height=${size#*x}
  want=$(pixel "$wallpaper" $((width / 2)) $((height / 2)))
  for _ in $(seq 100); do
    got=$(wayland_pixel "$((left + width / 2 / scale)),$((height / 2 / scale))" 2>/dev/null)
    same_colour "$want" "$got" && return 0
    sleep 0.05
  done
  return 1
}

# Two "r,g,b" colours within a few steps of each other.
same_colour() {
  local r1 g1 b1 r2 g2 b2
  IFS=, read -r r1 g1 b1 <<<"$1"
  IFS=, read -r r2 g2 b2 <<<"$2"
  [ -n "$r2" ] && [ $(( (r1 - r2) ** 2 + (g1 - g2) ** 2 + (b1 - b2) ** 2 )) -lt 64 ]
}

# A second headless output, $1 (WxH) placed right of the first at x = $2, wallpaper $3.
add_output() {
  swaymsg -q create_output || fail "no second output"
  swaymsg -q output HEADLESS-2 mode "$1" position "$2" 0 bg "$3" fill || fail "cannot place HEADLESS-2"
  wait_for_wallpaper "$1" "$3" "$2" || fail "HEADLESS-2 shows no wallpaper"
  # sway starts its wallpaper program again for the new output: the first one's comes back too.
  wait_for_wallpaper "$FIRST_OUTPUT_SIZE" "$FIRST_WALLPAPER" || fail "HEADLESS-1 lost its wallpaper"
}

# The first frames show the wallpaper cell by cell of a coarse grid (the capture, not black:
# blocks far out on their circles soon shift the fine detail everywhere), then the picture
# churns round the bottom centre, where the eye starts. $1: the output's place "X,Y WxH" in
# the compositor's logical pixels; $3 its scale (1).
expect_wallpaper_then_storm() {
  local place=$1 name=$2 scale=${3:-1} w h
  read -r _ _ w h <<<"$(tr ',x' '  ' <<<"$place")"
  expect_storm_over_desktop "$name" $((w * scale)) $((h * scale)) grim -g "$place" -t ppm
}

# The same on an output of $2 x $3 device pixels, shot by the command after them (it writes a
# PPM into the file named after its own arguments). A screenshot taken before the saver
# started, $WORK/$1-before.ppm, is the desktop when it is there.
expect_storm_over_desktop() {
  expect_opening_on_desktop "$1" "${@:4}"
  expect_storm_churns "$@"
}
expect_opening_on_desktop() {
  local name=$1 cells=144
  shift
  [ -s "$WORK/$name-before.ppm" ] || "$@" "$WORK/$name-before.ppm"
  "$IM_CONVERT" "$WORK/$name-before.ppm" -scale 16x9! "$WORK/$name-before-cells.png"
  for _ in $(seq 20); do
    "$@" "$WORK/$name-start.ppm"
    "$IM_CONVERT" "$WORK/$name-start.ppm" -scale 16x9! "$WORK/$name-start-cells.png"
    cells=$(compare -metric AE -fuzz 12% "$WORK/$name-before-cells.png" "$WORK/$name-start-cells.png" null: 2>&1 | cut -d' ' -f1)
    [ "$cells" -lt 36 ] && return 0
    sleep 0.1
  done
  fail "$name: the saver did not open on the wallpaper ($cells of 144 cells differ)"
}
expect_storm_churns() {
  local name=$1 w=$2 h=$3 bottom=0
  shift 3
  local region="$((w / 3))x$((h / 4))+$((w / 3))+$((h * 3 / 4))" size=$((w / 3 * (h / 4)))
  # A loaded machine gives the storm fewer passes: up to ten seconds for half of the region.
  for _ in $(seq 40); do
    sleep 0.25
    "$@" "$WORK/$name-poll.ppm"
    bottom=$(changed_pixels "$WORK/$name-before.ppm" "$WORK/$name-poll.ppm" "$region")
    [ "$bottom" -gt $((size / 2)) ] && break
  done
  [ "$bottom" -gt $((size / 2)) ] || fail "$name: the bottom centre did not churn ($bottom of $size)"
  cp "$WORK/$name-poll.ppm" "${E2E_SHOTS:-$WORK}/wayland-$name.ppm" 2>/dev/null
  pass "$name: the storm churns the bottom centre ($bottom of $size) over the wallpaper"
}

# A sway of its own inside the running one (its outputs are windows there, so one can be
# taken away: sway 1.7 cannot unplug a headless output), with WL-1 at $1 (WxH) over the
# wallpaper $2. The tests' clients and swaymsg then talk to it; the outer one's socket is in
# OUTER_SWAYSOCK. Needs the outer one to float the windows (`for_window [app_id="wlroots"]
# floating enable`), so that each keeps its output's size.
start_nested_sway() {
  local size=$1 wallpaper=$2 outer_display=$WAYLAND_DISPLAY
  OUTER_SWAYSOCK=$SWAYSOCK
  printf 'xwayland disable\ndefault_border none\noutput WL-1 mode %s position 0 0 bg %s fill\n' \
    "$size" "$wallpaper" >"$WORK/nested.config"
  chmod 644 "$WORK/nested.config"
  WAYLAND_DISPLAY=$outer_display WLR_BACKENDS=wayland WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    setpriv --reuid=65534 --regid=65534 --clear-groups sway -c "$WORK/nested.config" >"$WORK/nested.log" 2>&1 &
  PIDS+=($!)
  SWAYSOCK=""
  for _ in $(seq 200); do
    SWAYSOCK=$(ls "$WORK"/xdg/sway-ipc.*.sock 2>/dev/null | grep -vx "$OUTER_SWAYSOCK" | head -1)
    [ -n "$SWAYSOCK" ] && [ -S "$WORK/xdg/wayland-2" ] && break
    sleep 0.05
  done
  [ -n "$SWAYSOCK" ] || fail "the nested sway did not start: $(tail -3 "$WORK/nested.log")"
  export SWAYSOCK WAYLAND_DISPLAY=wayland-2
  FIRST_OUTPUT_SIZE=$size FIRST_WALLPAPER=$wallpaper
  wait_for_wallpaper "$size" "$wallpaper" || fail "the nested sway shows no wallpaper"
}

# Another output of the nested sway, $2 (WxH) right of the first at x = $3, wallpaper $4;
# named $1 (sway names them WL-1, WL-2, ... in turn). Waits for the first's wallpaper too:
# sway starts its wallpaper program again for every output.
add_nested_output() {
  swaymsg -q create_output || fail "no output $1"
  swaymsg -q output "$1" mode "$2" position "$3" 0 bg "$4" fill || fail "cannot place $1"
  wait_for_wallpaper "$2" "$4" "$3" || fail "$1 shows no wallpaper"
  wait_for_wallpaper "$FIRST_OUTPUT_SIZE" "$FIRST_WALLPAPER" || fail "WL-1 lost its wallpaper"
}

# Takes an output of the nested sway away: its window in the outer one closes.
remove_nested_output() { swaymsg -s "$OUTER_SWAYSOCK" -q "[title=\"wlroots - $1\"] kill"; }

# A screenshot of everything sway shows (PPM: PNG costs grim most of a second).
wayland_shot() { grim -t ppm "$1"; }
# One pixel as "r,g,b", straight from the compositor.
wayland_pixel() {
  grim -g "$1 1x1" -t ppm - | "$IM_CONVERT" - -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:
}

# A wallpaper of colours that shows every move, $2 (WxH), into $1.
make_wallpaper() {
  "$IM_CONVERT" -seed "${3:-7}" -size "$2" plasma:fractal -blur 0x3 -auto-level "$1"
}

# Sends one key from a virtual keyboard; the pause lets sway take the keyboard first (a key
# sent the moment the keyboard appears is lost).
press_key() { wtype -s 300 -k "${1:-Escape}"; }

# A headless weston of $1 (WxH) with its desktop shell (a panel over a patterned background),
# pixman-drawn, on a socket of its own; it offers neither the layer shell nor the screen copy,
# and, with no input device, no seat. --debug lets weston-screenshooter take screenshots.
start_weston() {
  mkdir -p "$WORK/wxdg" && chmod 700 "$WORK/wxdg"
  XDG_RUNTIME_DIR="$WORK/wxdg" weston --backend=headless-backend.so --use-pixman --width="${1%x*}" \
    --height="${1#*x}" --socket=weston-1 --idle-time=0 --debug >"$WORK/weston.log" 2>&1 &
  PIDS+=($!)
  export XDG_RUNTIME_DIR="$WORK/wxdg" WAYLAND_DISPLAY=weston-1
  unset DISPLAY QT_QPA_PLATFORM SWAYSOCK
  for _ in $(seq 200); do [ -S "$WORK/wxdg/weston-1" ] && break; sleep 0.05; done
  [ -S "$WORK/wxdg/weston-1" ] || fail "weston did not start: $(tail -3 "$WORK/weston.log")"
}

# A screenshot of weston's output into $1 (weston-screenshooter writes a PNG into the current
# folder, its X byte for alpha: dropped).
weston_shot() {
  local folder="$WORK/screenshooter"
  rm -rf "$folder" && mkdir -p "$folder"
  (cd "$folder" && weston-screenshooter) >/dev/null 2>&1 || return 1
  "$IM_CONVERT" "$folder"/*.png -alpha off "$1"
}

# How many pixels of the screenshot $1 are not within a few steps of the colour $2 ("r,g,b").
pixels_unlike() {
  local plain="$WORK/plain-$2.png"
  "$IM_CONVERT" -size "$("$IM_CONVERT" "$1" -format '%wx%h' info:)" "xc:rgb($2)" "$plain"
  compare -metric AE -fuzz 5% "$1" "$plain" null: 2>&1 | cut -d' ' -f1
}

# The home, XDG folders and KWin copy of a headless KDE session of our own, run as nobody
# (KWin's restricted services read their callers' /proc/PID/exe, which only the same uid may).
# The packaged kwin_wayland carries a file capability that an unprivileged start refuses: a
# copy without it, of the same name (KWin's platform plugin looks for it), runs. The tests'
# screenshot and input clients are granted their services here; `kde_grant` other programs
# theirs, then `start_kwin`. Everything that talks to it goes through `as_kde`, the
# test devices too.
make_kde_session() {
  chmod 711 "$WORK"
  KDE="$WORK/kde"
  mkdir -p "$KDE"/{home,xdg,data/applications,config,cache,shots}
  chmod 755 "$KDE" && chmod 700 "$KDE/xdg"
  cp /usr/bin/kwin_wayland "$KDE/kwin_wayland"
  [ -z "$(getcap "$KDE/kwin_wayland" 2>/dev/null)" ] || fail "the copy of kwin_wayland kept its capability"
  chown -R 65534:65534 "$KDE"
  kde_grant vortan-tests-screenshot "$KWIN_SHOOTER" X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2
  kde_grant vortan-tests-input "$(readlink -f "$TEST_INPUT_CLIENT")" X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input
  DEVICES_RUN_AS=kde_exec
}
# The tests' screenshot client, beside the program (kept while the program is a private copy).
KWIN_SHOOTER="$(dirname "$VORTAN")/vortan_kwin_screenshot"

# KWin with $1 outputs of $2 (WxH), Virtual-0, Virtual-1, ... side by side, on a session bus of
# its own; its service cache is built first, with the entries `kde_grant` wrote. KWin, its bus
# and all they start are a process group of their own, which `stop_kwin` (or the test's end)
# ends whole, waiting until it is gone: dbus-run-session ended alone leaves KWin and the bus
# running, and a KWin still ending when the test's files are removed hangs.
start_kwin() {
  local count=$1 size=$2
  rm -f "$KDE/xdg/bus-address"
  kde_exec setsid dbus-run-session -- sh -c 'echo "$DBUS_SESSION_BUS_ADDRESS" >"$KDE/xdg/bus-address"
    kbuildsycoca5 --noincremental >"$KDE/xdg/sycoca.log" 2>&1
    exec "$KDE/kwin_wayland" --virtual --no-lockscreen --no-global-shortcuts --no-kactivities --socket kwin-1 \
      --output-count "$0" --width "${1%x*}" --height "${1#*x}"' "$count" "$size" >"$WORK/kwin.log" 2>&1 &
  # Started in the background, setsid leads no group yet: it makes the new one in place, its
  # number this PID.
  KWIN_GROUP=$!
  PROCESS_GROUPS+=("$KWIN_GROUP")
  for _ in $(seq 300); do
    [ -S "$KDE/xdg/kwin-1" ] && [ -s "$KDE/xdg/bus-address" ] && kwin_shot Virtual-0 "$KDE/probe.ppm" 2>/dev/null && break
    sleep 0.05
  done
  kwin_shot Virtual-0 "$KDE/probe.ppm" || fail "KWin did not start: $(tail -3 "$WORK/kwin.log")"
}
# Ends KWin with its bus and waits until nothing of them is left.
stop_kwin() { end_process_group "$KWIN_GROUP"; }

# The saver run by the command "$@" (a compositor user's runner, then the program and its
# role): its stderr in out.log, its status in status, its own pid in saver.pid and in PIDS.
start_saver_through() {
  rm -f "$WORK/status" "$WORK/saver.pid"
  ( "$@" >"$WORK/out.log" 2>&1 &
    echo $! >"$WORK/saver.pid"
    wait $!
    echo $? >"$WORK/status" ) &
  PIDS+=($!)
  for _ in $(seq 100); do [ -s "$WORK/saver.pid" ] && break; sleep 0.05; done
  PIDS+=("$(cat "$WORK/saver.pid")")
}

# Runs "$@" as nobody in the KWin session (its bus, when $KDE/xdg/bus-address names one).
# `kde_exec` becomes it: run it in the background (`kde_exec ... &`) and $! is the program's
# own PID.
as_kde() { (kde_exec "$@"); }
kde_exec() {
  local bus
  bus=$(cat "$KDE/xdg/bus-address" 2>/dev/null)
  exec setpriv --reuid=65534 --regid=65534 --clear-groups env -u DISPLAY -u QT_QPA_PLATFORM -u SWAYSOCK \
    HOME="$KDE/home" XDG_RUNTIME_DIR="$KDE/xdg" XDG_DATA_HOME="$KDE/data" XDG_DATA_DIRS=/usr/share \
    XDG_CONFIG_HOME="$KDE/config" XDG_CACHE_HOME="$KDE/cache" WAYLAND_DISPLAY=kwin-1 KDE="$KDE" \
    ${bus:+DBUS_SESSION_BUS_ADDRESS="$bus"} "$@"
}

# An entry named $1 that lets the program at the absolute path $2 use what the line $3 names
# (X-KDE-DBUS-Restricted-Interfaces=... or X-KDE-Wayland-Interfaces=...).
kde_grant() {
  printf '[Desktop Entry]\nType=Application\nName=%s\nExec=%s\nNoDisplay=true\n%s\n' "$1" "$2" "$3" \
    >"$KDE/data/applications/$1.desktop"
  chown 65534:65534 "$KDE/data/applications/$1.desktop"
}

# A screenshot of KWin's output $1 into the PPM file $2 (shots into files of other names may
# be taken at the same time).
kwin_shot() {
  local shot
  shot="$KDE/shots/$(basename "$2")"
  as_kde "$KWIN_SHOOTER" "$1" "$shot" && mv "$shot" "$2"
}

# A keyboard and a pointer made now, before the program starts, and kept until the test ends,
# as on every desktop: named $1 (the commands' handle), on the seat $2 (the first one without
# it). Their client (vortan_wayland_input beside the program) reads its commands from a pipe;
# it runs through $DEVICES_RUN_AS when a compositor wants its clients as its own user.
start_test_devices() {
  local handle=$1 seat=${2:-}
  mkfifo "$WORK/devices-$handle.fifo"
  ${DEVICES_RUN_AS:-} "$TEST_INPUT_CLIENT" $seat <"$WORK/devices-$handle.fifo" >"$WORK/devices-$handle.log" 2>&1 &
  local client=$! fd
  PIDS+=("$client")
  exec {fd}>"$WORK/devices-$handle.fifo"
  DEVICES_FD[$handle]=$fd
  # Up to 30 s: a compositor busy drawing a storm on a loaded machine can be slow to answer.
  for _ in $(seq 600); do
    grep -q '^ready' "$WORK/devices-$handle.log" && break
    kill -0 "$client" 2>/dev/null || break
    sleep 0.05
  done
  grep -q '^ready' "$WORK/devices-$handle.log" || fail "no test devices $handle: $(tail -2 "$WORK/devices-$handle.log")"
}
declare -A DEVICES_FD
# Keeps the client's path while the program is a private copy elsewhere.
TEST_INPUT_CLIENT="$(dirname "$VORTAN")/vortan_wayland_input"

# Has the devices $1 do one command (key NAME|CODE, move DX DY, click); waits (up to 30 s)
# until the compositor has taken it.
devices_do() {
  local handle=$1 log="$WORK/devices-$1.log" before
  shift
  before=$(grep -c '^done\|^bad' "$log")
  echo "$*" >&"${DEVICES_FD[$handle]}"
  for _ in $(seq 1500); do [ "$(grep -c '^done\|^bad' "$log")" -gt "$before" ] && break; sleep 0.02; done
  tail -1 "$log" | grep -q '^done' || fail "the test devices $handle did not take \"$*\": $(tail -1 "$log")"
}

# GNOME: a headless GNOME Shell of the monitors "$@" (WxH each, side by side), as nobody, with
# a private HOME, a private system bus (it stops without a login manager's bus) and a session
# bus of dbus-run-session, where the desktop portal is started on demand.
make_gnome_session() {
  chmod 711 "$WORK"
  GNOME="$WORK/gnome"
  mkdir -p "$GNOME"/{home,xdg,config,cache,data,shots}
  chmod 755 "$GNOME" && chmod 700 "$GNOME/xdg"
  chown -R 65534:65534 "$GNOME"
}
gnome_exec() {
  local bus
  bus=$(cat "$GNOME/xdg/bus-address" 2>/dev/null)
  exec setpriv --reuid=65534 --regid=65534 --clear-groups env -i PATH=/usr/bin:/bin \
    HOME="$GNOME/home" XDG_RUNTIME_DIR="$GNOME/xdg" XDG_DATA_HOME="$GNOME/data" XDG_CONFIG_HOME="$GNOME/config" \
    XDG_CACHE_HOME="$GNOME/cache" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME WAYLAND_DISPLAY=gs-1 \
    DBUS_SYSTEM_BUS_ADDRESS="unix:path=$GNOME/xdg/system-bus" \
    ${bus:+DBUS_SESSION_BUS_ADDRESS="$bus"} "$@"
}
as_gnome() { (gnome_exec "$@"); }
start_gnome() {
  local monitors=(--no-x11) size
  [ -n "${GNOME_X11:-}" ] && monitors=()  # Xwayland, started when an X client comes
  for size in "$@"; do monitors+=(--virtual-monitor "$size"); done
  as_gnome dbus-daemon --session --nofork --address="unix:path=$GNOME/xdg/system-bus" >"$WORK/system-bus.log" 2>&1 &
  PIDS+=($!)
  for _ in $(seq 100); do [ -S "$GNOME/xdg/system-bus" ] && break; sleep 0.05; done
  as_gnome dbus-run-session -- sh -c 'echo "$DBUS_SESSION_BUS_ADDRESS" >"$XDG_RUNTIME_DIR/bus-address"
    echo $$ >"$XDG_RUNTIME_DIR/shell.pid"
    exec gnome-shell --headless --wayland --wayland-display gs-1 "$@"' sh "${monitors[@]}" \
    >"$WORK/gnome-shell.log" 2>&1 &
  GNOME_RUNNER=$!
  PIDS+=($GNOME_RUNNER)
  for _ in $(seq 300); do
    [ -S "$GNOME/xdg/gs-1" ] && [ -s "$GNOME/xdg/bus-address" ] && grep -q "GNOME Shell started" "$WORK/gnome-shell.log" && break
    sleep 0.1
  done
  [ -s "$GNOME/xdg/shell.pid" ] && PIDS+=("$(cat "$GNOME/xdg/shell.pid")")
  grep -q "GNOME Shell started" "$WORK/gnome-shell.log" || fail "GNOME Shell did not start: $(tail -3 "$WORK/gnome-shell.log")"
}
# The X display GNOME Shell offers (with GNOME_X11=yes), as DISPLAY=... XAUTHORITY=...: the
# lock file that holds the Shell's own pid names it.
gnome_x_display() {
  local pid lock
  pid=$(cat "$GNOME/xdg/shell.pid")
  for lock in /tmp/.X*-lock; do
    [ "$(tr -d ' \n' 2>/dev/null <"$lock")" = "$pid" ] || continue
    lock=${lock#/tmp/.X}
    echo "DISPLAY=:${lock%-lock} XAUTHORITY=$(ls "$GNOME"/xdg/.mutter-Xwaylandauth.* | head -1)"
    return 0
  done
  return 1
}
# Every process of the session (the services its bus started live on after it): those whose
# environment names the session's private runtime folder.
gnome_processes() {
  local pid
  for pid in $(pgrep -u 65534); do
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "XDG_RUNTIME_DIR=$GNOME/xdg" && echo "$pid"
  done
}
stop_gnome() {
  [ -n "${GNOME:-}" ] || return 0
  local pid shell lock number
  shell=$(cat "$GNOME/xdg/shell.pid" 2>/dev/null)
  for pid in $(gnome_processes); do kill "$pid" 2>/dev/null; done
  for _ in $(seq 50); do [ -z "$(gnome_processes)" ] && break; sleep 0.1; done
  for pid in $(gnome_processes); do kill -9 "$pid" 2>/dev/null; done
  # A Shell that offered X displays leaves their lock files and sockets when it is ended.
  [ -n "$shell" ] || return 0
  for lock in /tmp/.X*-lock; do
    [ "$(tr -d ' \n' 2>/dev/null <"$lock")" = "$shell" ] || continue
    number=${lock#/tmp/.X}
    number=${number%-lock}
    rm -f "$lock" "/tmp/.X11-unix/X$number"
  done
}
# The session's input device and screenshots (vortan_gnome_session), made before the saver starts.
start_gnome_session_helper() {
  coproc GNOME_HELPER { gnome_exec "$GNOME_HELPER_PROGRAM" 2>"$WORK/gnome-helper.log"; }
  PIDS+=($GNOME_HELPER_PID)
  local answer
  read -r -t 30 answer <&"${GNOME_HELPER[0]}"
  [ "$answer" = ready ] || fail "no remote-desktop session: $(cat "$WORK/gnome-helper.log")"
  # Mutter makes the session's keyboard and pointer at their first use: a shift and a move of
  # nothing make them now, before the program starts.
  gnome_helper key 42 && gnome_helper move 0 0 || fail "the remote-desktop session takes no input"
}
gnome_helper() {
  local answer
  echo "$*" >&"${GNOME_HELPER[1]}"
  read -r -t 30 answer <&"${GNOME_HELPER[0]}"
  [ "$answer" = done ]
}
# Monitor $1's part of the stage ("WxH+X+Y") as the PPM file $2, from GNOME Shell's screenshot.
gnome_shot() {
  rm -f "$GNOME/shots/stage.png"
  gnome_helper shot "$GNOME/shots/stage.png" && "$IM_CONVERT" "$GNOME/shots/stage.png" -crop "$1" +repage "$2"
}
# Opens (true) or closes (false) the Shell's Overview, and waits until the Shell says it is so.
gnome_overview() {
  local property=(gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell -m org.freedesktop.DBus.Properties)
  as_gnome "${property[@]}.Set" org.gnome.Shell OverviewActive "<$1>" >/dev/null || return 1
  gnome_overview_is "$1"
}
gnome_overview_is() {
  local property=(gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell -m org.freedesktop.DBus.Properties)
  for _ in $(seq 50); do
    [ "$(as_gnome "${property[@]}.Get" org.gnome.Shell OverviewActive)" = "(<$1>,)" ] && return 0
    sleep 0.1
  done
  return 1
}
# The screenshot consent of unsandboxed programs in the store: yes, no, or absent.
gnome_consent_now() {
  as_gnome gdbus call --session -d org.freedesktop.impl.portal.PermissionStore -o /org/freedesktop/impl/portal/PermissionStore \
    -m org.freedesktop.impl.portal.PermissionStore.Lookup screenshot screenshot 2>/dev/null |
    sed -n "s/^({'': \['\([a-z]*\)'\]}.*/\1/p" | grep . || echo absent
}
# Sets the screenshot consent of unsandboxed programs in the portal's permission store: $1 is
# "yes", "no", or "absent" (never asked).
gnome_consent() {
  local store=(gdbus call --session -d org.freedesktop.impl.portal.PermissionStore
    -o /org/freedesktop/impl/portal/PermissionStore -m org.freedesktop.impl.portal.PermissionStore)
  if [ "$1" = absent ]; then
    as_gnome "${store[@]}.DeletePermission" screenshot screenshot '' >/dev/null 2>&1
    ! as_gnome "${store[@]}.Lookup" screenshot screenshot 2>/dev/null | grep -q "''"
  else
    as_gnome "${store[@]}.SetPermission" screenshot true screenshot '' "['$1']" >/dev/null
  fi
}
