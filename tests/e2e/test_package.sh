# The Debian package: built from this build, clean for lintian, installed, used by an ordinary
# user (the dialog's OK writes ~/.config/vortan/Vortan.ini, which the saver then reads), found
# by XScreenSaver's settings, and removed cleanly. It is installed into a private copy of the
# system (a mount namespace whose /usr, /etc and /var are copies in memory over the real ones),
# so the machine's own packages, and another checkout's test, never see it.
source "$(dirname "$0")/lib.sh"
build="$(dirname "$VORTAN")"
sudo=""
[ "$(id -u)" = 0 ] || sudo="sudo -n"
$sudo true 2>/dev/null || { echo "skipped: a private mount namespace needs root"; exit 0; }

# ---- In the private system: install, use, remove ---------------------------------------------

# Each of /usr, /etc and /var becomes an overlay whose changes land in memory; refuses to go on
# unless this process's mounts are its own, so a mistake can never reach the real system.
make_private_system() {
  [ "$(readlink /proc/self/ns/mnt)" != "$(readlink /proc/1/ns/mnt)" ] ||
    fail "not in a mount namespace of its own: nothing is installed"
  local layers="$WORK/layers" dir
  mkdir -p "$layers"
  mount -t tmpfs vortan-package-test "$layers" || fail "no memory file system for the private system"
  for dir in usr etc var; do
    mkdir -p "$layers/$dir/changes" "$layers/$dir/work"
    mount -t overlay "vortan-package-$dir" \
      -o "lowerdir=/$dir,upperdir=$layers/$dir/changes,workdir=$layers/$dir/work" "/$dir" ||
      fail "no private copy of /$dir"
  done
  # The overlays keep the memory file system alive; detached, it leaves an empty folder to clean.
  umount -l "$layers"
}

# The corner pixel's opacity of a picture, 0 for transparent.
corner_alpha() { "$IM_CONVERT" "$1" -format '%[fx:int(255*p{0,0}.a)]' info: 2>/dev/null; }

# xscreensaver-settings opens a display mode's panel file when that mode is the selected one.
panel_opened_by_xscreensaver() {
  local home="$WORK/xss-home" trace="$WORK/xss.trace" settings
  mkdir -p "$home"
  printf 'mode:\t\tone\nselected:\t0\nprograms:\tvortan --root \\n\n' >"$home/.xscreensaver"
  chown -R 65534:65534 "$home"
  chmod a+x "$WORK"
  : >"$trace"
  # Only the settings program itself is traced, and it gets no session bus: GTK would start a
  # bus and an accessibility daemon of their own, which outlive it.
  strace -qq -e trace=openat -o "$trace" \
    setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$home" NO_AT_BRIDGE=1 \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/no-bus" xscreensaver-settings >"$WORK/xss.log" 2>&1 &
  settings=$!
  PIDS+=($settings)
  local found=1
  for _ in $(seq 600); do
    grep -q 'config/vortan.xml", O_RDONLY) = [0-9]' "$trace" && { found=0; break; }
    grep -q 'config/vortan.xml", O_RDONLY) = -1' "$trace" && break
    kill -0 "$settings" 2>/dev/null || break
    sleep 0.05
  done
  # strace lets its tracee run on when it is ended itself: the settings program goes first.
  kill $(pgrep -P "$settings") 2>/dev/null
  for _ in $(seq 200); do kill -0 "$settings" 2>/dev/null || break; sleep 0.05; done
  return $found
}

# The panel passes each setting once: no switch of a fixed command is also a setting's.
panel_switches_once() {
  local xml=$1 commands settings word
  commands=$(xmllint --xpath '//command/@arg' "$xml" 2>/dev/null | sed 's/ arg="\([^" ]*\)[^"]*"/\1\n/g')
  settings=$(xmllint --xpath '//*[not(self::command)]/@*[name()="arg" or name()="arg-set" or name()="arg-unset"]' "$xml" |
    sed 's/ [a-z-]*="\([^" ]*\)[^"]*"/\1\n/g')
  for word in $commands; do
    grep -qx -- "$word" <<<"$settings" && { echo "$word"; return 1; }
  done
  return 0
}

inside_private_system() {
  local deb=$VORTAN_PACKAGE
  make_private_system
  installed=(/usr/bin/vortan /usr/libexec/xscreensaver/vortan /usr/share/xscreensaver/config/vortan.xml
    /usr/share/man/man6/vortan.6x.gz /usr/share/applications/vortan.desktop
    /usr/share/applications/vortan-screensaver.desktop /usr/share/doc/vortan/copyright /usr/share/doc/vortan/changelog.gz /usr/share/icons/hicolor/scalable/apps/vortan.svg
    /etc/xdg/autostart/vortan-idle.desktop)
  for size in 32 48 128 256; do installed+=("/usr/share/icons/hicolor/${size}x$size/apps/vortan.png"); done
  # The machine's own dpkg may be half-way through another install, which shows through the
  # overlay: its journal is empty again once that is done.
  for _ in $(seq 1200); do [ -z "$(ls -A /var/lib/dpkg/updates 2>/dev/null)" ] && break; sleep 0.1; done
  dpkg -i "$deb" >"$WORK/dpkg.log" 2>&1 || fail "the package does not install: $(tail -5 "$WORK/dpkg.log")"
  for file in "${installed[@]}"; do [ -e "$file" ] || fail "$file is not installed"; done
  [ "$(readlink -f /usr/libexec/xscreensaver/vortan)" = /usr/bin/vortan ] || fail "the XScreenSaver link does not lead to the program"
  local version
  version=$(dpkg-deb -f "$deb" Version)
  [ "$(/usr/libexec/xscreensaver/vortan --version)" = "vortan $version" ] ||
    fail "the installed program's --version is not the package's $version: $(/usr/libexec/xscreensaver/vortan --version)"
  grep -qx "Hidden=true" /etc/xdg/autostart/vortan-idle.desktop || fail "the idle start's autostart entry is not off"
  pass "installed: program, link, settings panel, manual page, menu entry, icons, copyright, changelog, autostart entry (off)"
  # KWin grants its screenshot service by the entry's Exec=, which must be the installed
  # program's own path (the package's prefix, not the build's).
  entry=/usr/share/applications/vortan-screensaver.desktop
  grep -qx 'Exec=/usr/bin/vortan /s' "$entry" && grep -qx 'NoDisplay=true' "$entry" &&
    grep -qx 'X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2' "$entry" ||
    fail "KWin's entry does not name /usr/bin/vortan, or shows in menus: $(cat "$entry")"
  pass "KWin's entry names the installed program and shows in no menu"

  for size in 32 48 128 256; do
    local icon="/usr/share/icons/hicolor/${size}x$size/apps/vortan.png"
    [ "$(corner_alpha "$icon")" = 0 ] || fail "the $size-pixel icon's corners are not transparent (opacity $(corner_alpha "$icon"))"
  done
  pass "the icons' corners are transparent at every size"

  xmllint --noout /usr/share/xscreensaver/config/vortan.xml || fail "the settings panel is not well-formed"
  twice=$(panel_switches_once /usr/share/xscreensaver/config/vortan.xml) || fail "the panel passes $twice twice"
  start_display 640 480
  panel_opened_by_xscreensaver || fail "xscreensaver-settings does not open the installed panel: $(tail -3 "$WORK/xss.log")"
  pass "xscreensaver-settings opens the installed panel, which passes each setting once"

  home="$WORK/home"
  mkdir -p "$home"
  chown 65534:65534 "$home"
  as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups env -u XDG_CONFIG_HOME HOME="$home" "$@"; }
  # The dialog's helpers (its own copy of the program beside a settings file goes unused here).
  source "$(dirname "$0")/dialog_lib.sh"
  open_dialog as_user /usr/bin/vortan /c
  click_client 388 342  # 設定
  dialog_closed || fail "OK did not close the dialog"
  ini="$home/.config/vortan/Vortan.ini"
  [ -s "$ini" ] || fail "OK did not write $ini"
  [ "$(stat -c %U "$home/.config/vortan")" = nobody ] || fail "the settings folder is not the user's"
  pass "the dialog's OK writes ~/.config/vortan/Vortan.ini"

  # The saver reads that file: a folder of one red picture put into it is what the saver shows.
  mkdir -p "$WORK/pictures"
  "$IM_CONVERT" -size 640x480 xc:'#E01010' BMP3:"$WORK/pictures/a.bmp"
  chmod -R a+rX "$WORK"
  iconv -f CP932 -t UTF-8 "$ini" | sed "s|^画像のﾌｫﾙﾀﾞ=.*|画像のﾌｫﾙﾀﾞ=$WORK/pictures\r|" | iconv -f UTF-8 -t CP932 >"$WORK/new.ini"
  cp "$WORK/new.ini" "$ini"
  as_user /usr/bin/vortan /s >"$WORK/saver.log" 2>&1 &
  saver=$!
  PIDS+=($saver)
  wait_window Vortan_Main >/dev/null || fail "no saver for the user"
  wait_for_red_at 12 12 || fail "the saver did not show the folder of the user's settings ($r,$g,$b)"
  press_key_until_ended q 3 process_gone "$saver" >/dev/null
  pass "the saver reads the user's settings file"

  # Purged: the autostart entry in /etc is a conffile, which a plain removal keeps.
  dpkg -P vortan >>"$WORK/dpkg.log" 2>&1 || fail "the package does not remove: $(tail -5 "$WORK/dpkg.log")"
  for file in "${installed[@]}"; do [ ! -e "$file" ] && [ ! -L "$file" ] || fail "$file is left after removal"; done
  [ -s "$ini" ] || fail "removing the package took the user's settings"
  pass "removed cleanly; the user's settings stay"
}

if [ -n "${VORTAN_PACKAGE:-}" ]; then
  inside_private_system
  exit 0
fi

# ---- Outside: build and check the package, then run the rest in a private system ------------

command -v dpkg-shlibdeps >/dev/null || fail "dpkg-dev is missing (the package's dependencies come from dpkg-shlibdeps)"
( cd "$WORK" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$WORK/package" >"$WORK/cpack.log" 2>&1 ) ||
  fail "cpack failed: $(tail -5 "$WORK/cpack.log")"
deb=$(ls "$WORK"/package/vortan_*.deb) || fail "no package made"
depends=$(dpkg-deb -f "$deb" Depends)
# The sound, CD and picture libraries are opened at run time: named by the build, not found;
# the dialog's texts need a Japanese face, which a minimal install leaves out of Recommends.
for library in libqt6widgets6 libx11-6 libc6 libsdl2-mixer libcdio-paranoia libgdk-pixbuf libwmf-0.2 \
  "fonts-ipafont-gothic | fonts-japanese-gothic"; do
  [[ "$depends" == *"$library"* ]] || fail "the package does not depend on $library: $depends"
done
pass "package built, depending on the libraries and the Japanese font the program uses"

command -v lintian >/dev/null || fail "lintian is missing"
lintian -I --pedantic --fail-on error,warning,info,pedantic "$deb" >"$WORK/lintian.log" 2>&1 ||
  fail "lintian finds faults: $(grep -v '^running with root' "$WORK/lintian.log" | head -5)"
! grep -q '^[EWIPX]: ' "$WORK/lintian.log" || fail "lintian tags the package: $(grep '^[EWIPX]: ' "$WORK/lintian.log" | head -5)"
pass "lintian -I --pedantic finds nothing in the package"

# Every commit's build has a version of its own, later commits sorting later.
version=$(dpkg-deb -f "$deb" Version)
source_dir="$(dirname "$0")/../.."
if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1 &&
  ! git -C "$source_dir" describe --tags --exact-match --match 'v[0-9]*' >/dev/null 2>&1; then
  commit=$(git -C "$source_dir" rev-parse --short=7 HEAD)
  [[ "$version" =~ ^[0-9.]+\+git([0-9]+)\.([0-9a-f]+)$ ]] || fail "the version $version does not name its commit"
  [ "${BASH_REMATCH[2]}" = "$commit" ] || fail "the version $version names another commit than $commit"
  count=${BASH_REMATCH[1]}
  dpkg --compare-versions "$version" gt "${version%%+*}" || fail "the version $version does not sort after its release"
  dpkg --compare-versions "${version%%+*}+git$((count + 1)).0000000" gt "$version" ||
    fail "the version $version does not sort before the next commit's"
fi
pass "the package's version $version tells this build from others and sorts in commit order"

before=$(dpkg-query -W -f='${Status} ${Version}' vortan 2>&1)
$sudo env VORTAN_PACKAGE="$deb" unshare --mount --propagation private bash "$0" "$VORTAN" ||
  fail "the package failed in the private system"
after=$(dpkg-query -W -f='${Status} ${Version}' vortan 2>&1)
[ "$before" = "$after" ] || fail "the machine's own record of vortan changed: $before, now $after"
if [[ "$before" != *" ok installed"* ]] && [ -e /usr/bin/vortan ]; then fail "/usr/bin/vortan appeared on the machine"; fi
pass "the machine's own packages are untouched"
