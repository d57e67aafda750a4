#!/usr/bin/env bash
# Vortan.scr "/s" with the system claiming the 9x platform, which has no password service
# here: there is no password to ask for, so a key ends the saver as on NT.
source "$(dirname "$0")/lib.sh"
# Wine's version is set for these two program names only; every other test keeps its own.
mkdir -p "$WORK/w98"
cp "$VORTAN" "$WORK/w98/vortan_w98.scr"
cp "$HELPER" "$WORK/w98/helper_w98.exe"
VORTAN="$WORK/w98/vortan_w98.scr"
{ printf 'REGEDIT4\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\%s]\r\n"Version"="win98"\r\n\r\n' \
    vortan_w98.scr helper_w98.exe; } >"$WORK/w98.reg"
wine regedit /S "$WORK/w98.reg" </dev/null >/dev/null 2>&1
wine "$WORK/w98/helper_w98.exe" platform "$WORK/platform.txt" </dev/null >/dev/null 2>&1
[ "$(tr -d '\r\n' <"$WORK/platform.txt")" = 1 ] || fail "Wine does not report the 9x platform"
start_helper desktop
wait_window desktop >/dev/null || fail "no desktop window"
start_vortan /s
wait_window Vortan_Main >/dev/null || fail "no saver window"
sleep 0.5
key_ends_program space 5 "a key did not end the saver on the 9x platform"
pass "a key ended the saver on the 9x platform without a password service"
