# The Wine side of the tests: one session (Xvfb, a persistent wineserver, a prepared prefix
# and a hidden keeper window) that every Wine test of a run shares, and the steps of the
# end-to-end tests of Vortan.scr. Usage in a test: source lib.sh <Vortan.scr> <wine dir>.
WINE_LIB_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=../../scripts/lib/xvfb.sh
source "$WINE_LIB_DIR/../../scripts/lib/xvfb.sh"

# Wine's settings for tests: no window manager to wait for (hiding a full-screen window
# otherwise takes two seconds), no crash dialog, and captions in a font with Japanese.
wine_registry() {
  cat <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Tahoma"="IPAPGothic"
REG
}

# Starts the session for the build's wine folder $1 unless one is running; exports what
# the tests read. The long-lived Wine processes get no pipe of ours.
wine_session_start() {
  # shellcheck source=/dev/null
  source "$1/run.sh"
  [ -n "${VORTAN_WINE_SESSION:-}" ] && return 0
  mkdir -p "$HOME"
  # A silent sound device, so that the multimedia devices open.
  printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"
  if [ -z "${DISPLAY:-}" ] || [ -n "${WINE_OWN_DISPLAY:-}" ]; then
    xvfb_start 800x600x24 "$VORTAN_WINE_DIR/xvfb.log" || return 1
    WINE_XVFB_PID=$XVFB_PID
  fi
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  wineserver -p </dev/null >/dev/null 2>&1 &
  [ -f "$WINEPREFIX/system.reg" ] || wineboot -i </dev/null >/dev/null 2>&1
  if ! wine_registry | cmp -s - "$VORTAN_WINE_DIR/settings.reg"; then
    wine_registry >"$VORTAN_WINE_DIR/settings.reg"
    wine regedit /S "$VORTAN_WINE_DIR/settings.reg" </dev/null >/dev/null 2>&1
  fi
  # Wine's services start here, with no pipe of a test to inherit.
  wineboot </dev/null >/dev/null 2>&1
  wine "$VORTAN_WINE_DIR/vortan_wine_helper.exe" keep </dev/null >/dev/null 2>&1 &
  WINE_KEEPER_PID=$!
  # The keeper's window starts Wine's desktop process; until it runs, the first test to open
  # a window would start it instead, and it would hold that test's pipes open to the end.
  for _ in $(seq 300); do pgrep -f 'explorer.exe /desktop' >/dev/null && break; sleep 0.05; done
  export VORTAN_WINE_SESSION=1
  WINE_SESSION_OWNED=1
}

# The settings of a session on several monitors: Wine reads them from Xinerama, with RandR
# (which sees one screen) left aside.
wine_monitors_registry() {
  wine_registry
  printf '\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n"UseXRandR"="N"\n'
}

# A session of its own on monitors of the sizes given (WxH each), side by side as one Xinerama
# desktop of Xephyr's screens (on an Xvfb of ours). Wine's desktop process reads the monitors
# when it starts, so the session has its own prefix and wineserver (the tests take turns on
# it); the shared session is left as it was, and wine_monitors_stop goes back to it.
wine_monitors_start() {
  local size width=0 height=0 screens=()
  WINE_SHARED_ENV=("$DISPLAY" "$WINEPREFIX" "$HOME")
  for size in "$@"; do
    screens+=(-screen "${size}x24")
    width=$((width + ${size%x*}))
    [ "${size#*x}" -gt "$height" ] && height=${size#*x}
  done
  [ $# -gt 1 ] && screens+=(+xinerama)
  xvfb_start "${width}x${height}x24" "$VORTAN_WINE_DIR/xvfb-monitors.log" || return 1
  WINE_MONITORS_PIDS=("$XVFB_PID")
  xephyr_start "$VORTAN_WINE_DIR/xephyr.log" "${screens[@]}" || return 1
  WINE_MONITORS_PIDS+=("$XEPHYR_PID")
  export WINEPREFIX="$VORTAN_WINE_DIR/monitors/prefix" HOME="$VORTAN_WINE_DIR/monitors/home"
  mkdir -p "$HOME"
  printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"
  wineserver -p </dev/null >/dev/null 2>&1 &
  [ -f "$WINEPREFIX/system.reg" ] || wineboot -i </dev/null >/dev/null 2>&1
  if ! wine_monitors_registry | cmp -s - "$VORTAN_WINE_DIR/monitors/settings.reg"; then
    wine_monitors_registry >"$VORTAN_WINE_DIR/monitors/settings.reg"
    wine regedit /S "$VORTAN_WINE_DIR/monitors/settings.reg" </dev/null >/dev/null 2>&1
  fi
  wineboot </dev/null >/dev/null 2>&1
  wine "$VORTAN_WINE_DIR/vortan_wine_helper.exe" keep </dev/null >/dev/null 2>&1 &
  WINE_MONITORS_PIDS+=("$!")
  for _ in $(seq 300); do wine_own_desktop_runs && break; sleep 0.05; done
}

# Whether the desktop process of this prefix runs (another session's has its own prefix).
wine_own_desktop_runs() {
  local id
  for id in $(pgrep -f 'explorer.exe /desktop'); do
    tr '\0' '\n' <"/proc/$id/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && return 0
  done
  return 1
}

wine_monitors_stop() {
  [ -n "${WINE_MONITORS_PIDS:-}" ] || return 0
  wineserver -k 2>/dev/null
  kill "${WINE_MONITORS_PIDS[@]}" 2>/dev/null
  export DISPLAY="${WINE_SHARED_ENV[0]}" WINEPREFIX="${WINE_SHARED_ENV[1]}" HOME="${WINE_SHARED_ENV[2]}"
  unset WINE_MONITORS_PIDS
}

wine_session_stop() {
  [ -n "${WINE_SESSION_OWNED:-}" ] || return 0
  [ -n "${WINE_KEEPER_PID:-}" ] && kill "$WINE_KEEPER_PID" 2>/dev/null
  wineserver -k 2>/dev/null
  [ -n "${WINE_XVFB_PID:-}" ] && kill "$WINE_XVFB_PID" 2>/dev/null
  unset VORTAN_WINE_SESSION WINE_SESSION_OWNED
  return 0
}

# ---- steps of the end-to-end tests ----
if [ "${WINE_LIB_SESSION_ONLY:-}" = "" ] && [ $# -ge 2 ]; then
  WINE_DIR_ARG="$2"
  # shellcheck source=../e2e/lib.sh
  source "$WINE_LIB_DIR/../e2e/lib.sh" "$1"
  trap 'wine_session_stop; cleanup' EXIT
  wine_session_start "$WINE_DIR_ARG" || fail "no Wine session"
  HELPER="$VORTAN_WINE_DIR/vortan_wine_helper.exe"

  # Starts Vortan.scr under Wine in the background; its exit status lands in $WORK/status.
  # The program itself is killed with the test: the display and wineserver outlive the test,
  # and a saver left on them would cover the screen of every test after it.
  start_vortan() {
    rm -f "$WORK/status" "$WORK/program.pid"
    ( wine "$VORTAN" "$@" </dev/null >"$WORK/out.log" 2>&1 &
      echo $! >"$WORK/program.pid"
      wait $!
      echo $? >"$WORK/status" ) &
    VORTAN_RUNNER=$!
    PIDS+=($VORTAN_RUNNER)
    for _ in $(seq 100); do [ -s "$WORK/program.pid" ] && break; sleep 0.01; done
    PIDS+=("$(cat "$WORK/program.pid")")
  }
  # A helper program in the background (see wine_helper.cpp).
  start_helper() {
    wine "$HELPER" "$@" </dev/null >/dev/null 2>&1 &
    PIDS+=($!)
  }
  # Waits for a viewable window with this title; prints its X id. Generous by default: Wine
  # starts slowly on a loaded machine, and the saver's window follows its first picture.
  wait_window() {
    local id
    id=$(timeout "${2:-30}" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$id" ] && echo "$id"
  }
  # The screen position of the settings dialog's client area (549 x 513) in the native
  # window $1: the system's frame lies evenly round it, the caption above. Prints "x y".
  dialog_client_origin() {
    local x y w h
    read -r x y w h < <(xdotool getwindowgeometry "$1" |
      awk '/Position/{split($2,p,",")} /Geometry/{split($2,g,"x")} END{print p[1], p[2], g[1], g[2]}')
    echo "$(( x + (w - 549) / 2 )) $(( y + h - 513 - (w - 549) / 2 ))"
  }
fi
