#!/usr/bin/env bash
# Installs what the Windows build needs, cross-builds it with mingw-w64 and leaves the
# program in build-windows/Vortan.scr (it imports only the system's own DLLs).
# With --all it also builds the tests run under Wine (tests/wine/session.sh runs them).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh" "$root/scripts/windows-packages.txt"
cmake -S "$root" -B "$root/build-windows" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DVORTAN_WERROR="${VORTAN_WERROR:-OFF}" >/dev/null
if [ "${1:-}" = --all ]; then
  cmake --build "$root/build-windows" -j"${JOBS:-$(nproc)}"
else
  cmake --build "$root/build-windows" --target vortan -j"${JOBS:-$(nproc)}"
fi
echo "$root/build-windows/Vortan.scr"
