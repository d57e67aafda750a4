# The Debian package: built from this build, clean for lintian, installed, used by an ordinary
# user (the dialog's OK writes ~/.config/vortan/Vortan.ini, which the saver then reads), and
# removed cleanly.
source "$(dirname "$0")/lib.sh"
build="$(dirname "$VORTAN")"
sudo=""
[ "$(id -u)" = 0 ] || sudo="sudo -n"
$sudo true 2>/dev/null || { echo "skipped: installing a package needs root"; exit 0; }
command -v dpkg-shlibdeps >/dev/null || fail "dpkg-dev is missing (the package's dependencies come from dpkg-shlibdeps)"
# Other checkouts on this machine may install the same package: one at a time.
exec 9>/tmp/vortan-package-test.lock
flock 9

( cd "$WORK" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$WORK/package" >"$WORK/cpack.log" 2>&1 ) ||
  fail "cpack failed: $(tail -5 "$WORK/cpack.log")"
deb=$(ls "$WORK"/package/vortan_*.deb) || fail "no package made"
depends=$(dpkg-deb -f "$deb" Depends)
# The sound, CD and picture libraries are opened at run time: named by the build, not found.
for library in libqt6widgets6 libx11-6 libc6 libsdl2-mixer libcdio-paranoia libgdk-pixbuf libwmf-0.2; do
  [[ "$depends" == *"$library"* ]] || fail "the package does not depend on $library: $depends"
done
pass "package built, depending on the libraries the program uses"
command -v lintian >/dev/null || fail "lintian is missing"
lintian --fail-on error "$deb" >"$WORK/lintian.log" 2>&1 || fail "lintian finds errors: $(grep -v '^running with root' "$WORK/lintian.log" | head -5)"
pass "lintian finds no error in the package"

installed=(/usr/bin/vortan /usr/libexec/xscreensaver/vortan /usr/share/xscreensaver/config/vortan.xml
  /usr/share/man/man6/vortan.6x.gz /usr/share/applications/vortan.desktop
  /usr/share/doc/vortan/copyright /usr/share/doc/vortan/changelog.gz /usr/share/icons/hicolor/scalable/apps/vortan.svg
  /etc/xdg/autostart/vortan-idle.desktop)
for size in 32 48 128 256; do installed+=("/usr/share/icons/hicolor/${size}x$size/apps/vortan.png"); done
# Purged: the autostart entry in /etc is a conffile, which a plain removal keeps.
remove_package() { $sudo dpkg -P vortan >>"$WORK/dpkg.log" 2>&1; }
trap 'remove_package; cleanup' EXIT
$sudo dpkg -i "$deb" >"$WORK/dpkg.log" 2>&1 || fail "the package does not install: $(tail -5 "$WORK/dpkg.log")"
for file in "${installed[@]}"; do [ -e "$file" ] || fail "$file is not installed"; done
[ "$(readlink -f /usr/libexec/xscreensaver/vortan)" = /usr/bin/vortan ] || fail "the XScreenSaver link does not lead to the program"
[ "$(/usr/libexec/xscreensaver/vortan --version)" = "vortan 1.1.0" ] || fail "the installed program does not answer --version"
grep -qx "Hidden=true" /etc/xdg/autostart/vortan-idle.desktop || fail "the idle start's autostart entry is not off"
pass "installed: program, link, settings panel, manual page, menu entry, icons, copyright, changelog, autostart entry (off)"

start_display 640 480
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

remove_package || fail "the package does not remove"
for file in "${installed[@]}"; do [ ! -e "$file" ] && [ ! -L "$file" ] || fail "$file is left after removal"; done
[ -s "$ini" ] || fail "removing the package took the user's settings"
pass "removed cleanly; the user's settings stay"
