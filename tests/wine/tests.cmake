# The tests of the Windows build, run under Wine: the unit tests on the fake backend (the
# program's and the layer's, as on Linux, and the Windows services' own), and Vortan.scr end to end.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

# The program's and the layer's tests, with the Windows services' own in place of the Linux ones.
file(GLOB_RECURSE unit_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/unit/program/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/unit/layer/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/unit/win32/*.cpp)
# The test program has its own entry: it is also the picture loader's decoder.
add_executable(vortan_unit_tests ${unit_sources})
target_link_libraries(vortan_unit_tests PRIVATE vortan_system vortan_platform_fake vortan_platform_win32 gtest)
target_include_directories(vortan_unit_tests PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR}/unit)
gtest_discover_tests(vortan_unit_tests PROPERTIES LABELS unit DISCOVERY_TIMEOUT 120 DISCOVERY_MODE PRE_TEST)

# The helper program of the Wine tests: the keeper window and a host pane for the preview.
add_executable(vortan_wine_helper WIN32 ${CMAKE_CURRENT_SOURCE_DIR}/wine/wine_helper.cpp)
set_target_properties(vortan_wine_helper PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VORTAN_WINE_DIR})

file(GLOB wine_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/wine/test_*.sh)
foreach(script IN LISTS wine_scripts)
  get_filename_component(name "${script}" NAME_WE)
  add_test(NAME wine.${name} COMMAND bash ${script} $<TARGET_FILE:vortan> ${VORTAN_WINE_DIR})
  # Alone: their waits and timings are the program's, not those of a machine busy with other tests.
  set_tests_properties(wine.${name} PROPERTIES LABELS e2e TIMEOUT 120 RUN_SERIAL ON)
endforeach()
