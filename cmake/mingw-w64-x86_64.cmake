# Cross-building the Windows program with mingw-w64 for 64-bit Windows. The build sets the
# test emulator (Wine).
set(VORTAN_MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
