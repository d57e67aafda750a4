# The KDE tests' own KWin session ends whole with the test, however the test ends: failed right
# after KWin started, failed with its test devices and the saver running, or with KWin stopped
# by the test. No KWin, bus or client of it is left running (a KWin left behind burns a core).
source "$(dirname "$0")/lib.sh"

# A KDE test of its own: KWin started, then ended in the way $E2E_KWIN_END names.
cat >"$WORK/kde_test.sh" <<'EOF'
source "$E2E_DIR/lib.sh"
source "$E2E_DIR/wayland_lib.sh"
make_kde_session
start_kwin 1 640x360
echo started
case $E2E_KWIN_END in
  fail) fail "on purpose" ;;
  running)
    start_test_devices desk
    kde_exec env WAYLAND_DEBUG=1 "$VORTAN" /s >"$WORK/out.log" 2>&1 &
    PIDS+=($!)
    for _ in $(seq 200); do grep -q 'wl_keyboard@[0-9]*\.enter(' "$WORK/out.log" && break; sleep 0.05; done
    fail "on purpose, the saver $(grep -q 'wl_keyboard@[0-9]*\.enter(' "$WORK/out.log" && echo running)" ;;
  stop) stop_kwin ;;
esac
EOF

# Processes still running (an ended one the machine's init has not yet collected aside) that
# carry the mark $1 in their environment.
marked_processes() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    grep -qzx "E2E_KWIN_MARK=$1" "$environ" 2>/dev/null || continue
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [ "$(awk '/^State:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)" = Z ] && continue
    echo "$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
  done
}

# how the test ends | its status | what it says last
while IFS='|' read -r end status said <&3; do
  mark="$WORK/$end"
  E2E_DIR="$E2E_LIB_DIR" E2E_KWIN_END=$end E2E_KWIN_MARK=$mark bash "$WORK/kde_test.sh" "$VORTAN" \
    >"$WORK/$end.out" 2>&1
  got=$?
  grep -qx started "$WORK/$end.out" || fail "$end: KWin did not start: $(tail -2 "$WORK/$end.out")"
  [ "$got" = "$status" ] || fail "$end: the test ended with status $got, not $status: $(tail -2 "$WORK/$end.out")"
  [ "$(tail -1 "$WORK/$end.out")" = "$said" ] || fail "$end: the test's last line is not \"$said\": $(tail -1 "$WORK/$end.out")"
  left=$(marked_processes "$mark")
  [ -z "$left" ] || fail "$end: the test left running: $left"
  pass "a KDE test that ends by \"$end\" leaves no KWin, bus or client running"
done 3<<CASES
fail|1|FAIL: on purpose
running|1|FAIL: on purpose, the saver running
stop|0|started
CASES
