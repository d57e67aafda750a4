# The Windows side of the build (cross-built with cmake/mingw-w64-x86_64.cmake): the Win32
# services and display backend, the fake backend on them for the unit tests, Vortan.scr.
enable_language(RC)
add_compile_definitions(NOMINMAX _WIN32_WINNT=0x0601)

# Tests run under Wine through a wrapper that points it at the build's own prefix.
set(VORTAN_WINE_DIR "${CMAKE_BINARY_DIR}/wine")
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/tests/wine/run.sh.in ${VORTAN_WINE_DIR}/run.sh @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VORTAN_WINE_DIR}/run.sh)

# The services that need no display: files, profiles and paths, the system's states, pictures.
# The multimedia entry points come with the layer's shared code.
file(GLOB win32_services CONFIGURE_DEPENDS src/platform/win32/system/*.cpp src/platform/win32/pictures/*.cpp)
add_library(vortan_platform_win32_services STATIC ${win32_services})
target_link_libraries(vortan_platform_win32_services PUBLIC vortan_platform_common
  windowscodecs ole32 oleaut32 uuid gdi32 shell32 user32)
# The shared layer calls back into the system's parts (profile store, code page).
target_link_libraries(vortan_platform_common INTERFACE vortan_platform_win32_services)

# The display backend, its controls and the multimedia devices.
file(GLOB win32_display CONFIGURE_DEPENDS src/platform/win32/display/*.cpp src/platform/win32/multimedia/*.cpp)
add_library(vortan_platform_win32 STATIC ${win32_display})
target_link_libraries(vortan_platform_win32 PUBLIC vortan_platform_win32_services
  user32 gdi32 winmm comctl32 comdlg32 shell32 ole32)

file(GLOB_RECURSE platform_fake CONFIGURE_DEPENDS src/platform/fake/*.cpp)
add_library(vortan_platform_fake STATIC ${platform_fake})
target_link_libraries(vortan_platform_fake PUBLIC vortan_platform_win32_services)

# Vortan.scr: the icon from our own artwork, the version information and the manifest.
function(vortan_windows_program)
  set(icon ${CMAKE_BINARY_DIR}/resources/vortan.ico)
  set(icon_pictures ${CMAKE_SOURCE_DIR}/src/resources/icon.png ${CMAKE_SOURCE_DIR}/data/icons/vortan-48.png
                    ${CMAKE_SOURCE_DIR}/data/icons/vortan-256.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND bash ${CMAKE_SOURCE_DIR}/cmake/make_icon.sh ${icon} ${icon_pictures}
    DEPENDS ${icon_pictures} ${CMAKE_SOURCE_DIR}/cmake/make_icon.sh)
  set(VORTAN_ICON ${icon})
  set(VORTAN_MANIFEST ${CMAKE_SOURCE_DIR}/src/app/vortan.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/src/app/vortan.rc.in ${CMAKE_BINARY_DIR}/resources/vortan.rc @ONLY)
  set_source_files_properties(${CMAKE_BINARY_DIR}/resources/vortan.rc PROPERTIES
    OBJECT_DEPENDS "${icon};${VORTAN_MANIFEST}")
  add_executable(vortan WIN32 src/app/main_win32.cpp ${CMAKE_BINARY_DIR}/resources/vortan.rc ${icon})
  target_link_libraries(vortan PRIVATE vortan_system vortan_platform_win32)
  set_target_properties(vortan PROPERTIES OUTPUT_NAME Vortan SUFFIX .scr
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  # The oldest Windows it runs on is Vista (GetTickCount64, CancelIoEx): the header says so.
  target_link_options(vortan PRIVATE -Wl,--major-subsystem-version,6,--minor-subsystem-version,0
                      -Wl,--major-os-version,6,--minor-os-version,0)
  # What users get carries no debug sections; the test programs keep theirs.
  target_link_options(vortan PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
endfunction()
