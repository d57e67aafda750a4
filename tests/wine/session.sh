#!/usr/bin/env bash
# Runs a command (such as ctest) inside one Wine session for the Windows build in $1: the
# display, the wineserver and the prefix are set up once and shared by every test.
#   tests/wine/session.sh build-windows ctest --test-dir build-windows
set -u
build="$(cd "${1:?usage: session.sh <build folder> <command...>}" && pwd)"
shift
WINE_LIB_SESSION_ONLY=1 source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
trap wine_session_stop EXIT
WINE_OWN_DISPLAY=1 wine_session_start "$build/wine" || exit 1
"$@"
exit $?
