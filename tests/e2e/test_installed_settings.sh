# An installed layout (cmake --install into a scratch prefix) keeps every user's settings their
# own: root's "/c" writes into root's home, never beside the program, and an ordinary user's
# saver reads the user's own file, whatever lies beside the program.
source "$(dirname "$0")/lib.sh"
build="$(dirname "$VORTAN")"
[ "$(id -u)" = 0 ] || { echo "skipped: root's own settings need root"; exit 0; }
prefix="$WORK/prefix"
cmake --install "$build" --prefix "$prefix" >"$WORK/install.log" 2>&1 || fail "cmake --install failed: $(tail -3 "$WORK/install.log")"
grep -q "panel went to $prefix/share/xscreensaver/config/vortan.xml" "$WORK/install.log" ||
  fail "the install does not say where the panel file went: $(tail -3 "$WORK/install.log")"
program="$prefix/bin/vortan"
pass "cmake --install into another prefix says where the panel file went"

start_display 640 480
source "$(dirname "$0")/dialog_lib.sh"
chmod -R a+rX "$WORK"
# A stale file beside the program (as root's save left it before) names a folder of blue.
mkdir -p "$WORK/blue" "$WORK/red"
"$IM_CONVERT" -size 640x480 xc:'#1010E0' BMP3:"$WORK/blue/a.bmp"
"$IM_CONVERT" -size 640x480 xc:'#E01010' BMP3:"$WORK/red/a.bmp"
write_settings_file "$prefix/bin/Vortan.ini" "画像のﾌｫﾙﾀﾞ=$WORK/blue"
cp "$prefix/bin/Vortan.ini" "$WORK/stale.ini"

root_home="$WORK/root-home"
mkdir -p "$root_home"
open_dialog env -u XDG_CONFIG_HOME HOME="$root_home" "$program" /c
click_client 388 342  # 設定
dialog_closed || fail "OK did not close the dialog"
[ -s "$root_home/.config/vortan/Vortan.ini" ] || fail "root's OK did not write root's own file"
cmp -s "$prefix/bin/Vortan.ini" "$WORK/stale.ini" || fail "root's OK wrote beside the installed program"
pass "root's /c on an installed copy writes into root's home"

user_home="$WORK/user-home"
mkdir -p "$user_home/.config/vortan"
write_settings_file "$user_home/.config/vortan/Vortan.ini" "画像のﾌｫﾙﾀﾞ=$WORK/red"
chown -R 65534:65534 "$user_home"
setpriv --reuid=65534 --regid=65534 --clear-groups env -u XDG_CONFIG_HOME HOME="$user_home" "$program" /s \
  >"$WORK/saver.log" 2>&1 &
saver=$!
PIDS+=($saver)
wait_window Vortan_Main >/dev/null || fail "no saver for the user: $(tail -3 "$WORK/saver.log")"
wait_for_red_at 12 12 || fail "the user's saver did not show the user's own folder ($r,$g,$b)"
press_key_until_ended q 3 process_gone "$saver" >/dev/null
pass "an ordinary user's saver reads the user's own file"

# Root with a user's XDG_CONFIG_HOME whose folder is not made yet (as su without a login
# keeps it): root's settings go to root's home, and nothing is made in the user's.
rm -rf "$root_home/.config"
open_dialog env XDG_CONFIG_HOME="$user_home/.config-new" HOME="$root_home" "$program" /c
click_client 388 342  # 設定
dialog_closed || fail "OK did not close the dialog"
[ -e "$user_home/.config-new" ] && fail "root made a settings folder in the user's home: $(ls -laR "$user_home/.config-new")"
[ -s "$root_home/.config/vortan/Vortan.ini" ] || fail "root's OK did not write root's own file"
pass "root's /c with a user's XDG_CONFIG_HOME not made yet writes into root's home"
