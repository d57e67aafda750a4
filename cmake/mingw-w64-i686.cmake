# Cross-building for 32-bit Windows with mingw-w64, to check that the code builds there.
set(VORTAN_MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
