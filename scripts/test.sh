#!/usr/bin/env bash
# Installs what Vortan needs, builds it, and runs every test: unit, widget and end-to-end
# tests, then the unit tests again under AddressSanitizer and UBSan, then the Windows build's
# unit and end-to-end tests under Wine.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
# Every program a test runs must come from a package list, or a fresh machine fails.
bash "$root/scripts/check-programs.sh" --lists
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/install-deps.sh" "$root/scripts/windows-packages.txt"
bash "$root/scripts/check-programs.sh"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# Every build here, the Windows ones too, takes a warning as an error.
export VORTAN_WERROR=ON

cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORTAN_WERROR=ON >/dev/null
cmake --build "$root/build" -j"$jobs"
ctest --test-dir "$root/build" --output-on-failure -j"$jobs"

cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DVORTAN_SANITIZE=ON -DVORTAN_WERROR=ON >/dev/null
cmake --build "$root/build-asan" --target vortan_unit_tests -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions="$root/tests/lsan.supp" \
  ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs" -L unit

bash "$root/scripts/build-windows.sh" --all
# The 32-bit program is only compiled: there is no 32-bit Wine to run it under.
cmake -S "$root" -B "$root/build-windows-i686" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-i686.cmake" -DVORTAN_WERROR=ON >/dev/null
cmake --build "$root/build-windows-i686" --target vortan -j"$jobs"
bash "$root/tests/wine/session.sh" "$root/build-windows" \
  ctest --test-dir "$root/build-windows" --output-on-failure -j"$jobs"
