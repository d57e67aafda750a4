# Installing: the program, its link among XScreenSaver's display modes, the mode's settings
# panel, the manual page, the menu entry and icons, the entry that lets KWin give it the
# desktop, the copyright and changelog; and a
# Debian package of it all.
include(GNUInstallDirs)
install(TARGETS vortan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (the package's) also drops the compiler's notes, which nothing reads.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/vortan\" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"objcopy could not take the notes out of the installed program\")
    endif()
  endif()
")
set(staged ${CMAKE_BINARY_DIR}/install)
file(MAKE_DIRECTORY ${staged})
file(CREATE_LINK ../../${CMAKE_INSTALL_BINDIR}/vortan ${staged}/vortan SYMBOLIC)
install(FILES ${staged}/vortan DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
install(FILES data/vortan.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(FILES data/vortan.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# KWin gives its screenshot service to programs an entry names by their full path; the entry
# shows in no menu. The path is the one installed to (a package's prefix is known only then).
set(saver_entry ${staged}/vortan-screensaver.desktop)
install(CODE "
  set(CMAKE_INSTALL_FULL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  if(NOT IS_ABSOLUTE \"\${CMAKE_INSTALL_FULL_BINDIR}\")
    set(CMAKE_INSTALL_FULL_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  endif()
  configure_file(\"${CMAKE_CURRENT_SOURCE_DIR}/data/vortan-screensaver.desktop.in\" \"${saver_entry}\" @ONLY)")
install(FILES ${saver_entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The idle start's autostart entry, off until a user turns it on: in /etc/xdg/autostart beside
# /usr (and in the package), in the prefix's own etc/xdg/autostart elsewhere.
install(CODE "set(vortan_idle_entry \"${CMAKE_SOURCE_DIR}/data/vortan-idle.desktop\")")
install(CODE [[
  set(autostart "${CMAKE_INSTALL_PREFIX}/etc/xdg/autostart")
  if(CMAKE_INSTALL_PREFIX MATCHES "/usr/?$")
    get_filename_component(autostart "${CMAKE_INSTALL_PREFIX}/../etc/xdg/autostart" ABSOLUTE)
  endif()
  file(INSTALL "${vortan_idle_entry}" DESTINATION "${autostart}")
]])
# A file in /etc is the administrator's: dpkg keeps their changes.
file(WRITE ${staged}/conffiles "/etc/xdg/autostart/vortan-idle.desktop\n")
list(APPEND CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${staged}/conffiles)

# The manual page and the changelog go compressed, without a time stamp, as Debian has them.
set(compressed)
foreach(pair "data/vortan.6x;vortan.6x.gz" "data/changelog;changelog.gz")
  list(GET pair 0 source)
  list(GET pair 1 name)
  add_custom_command(OUTPUT ${staged}/${name}
    COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/${source} > ${staged}/${name}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source})
  list(APPEND compressed ${staged}/${name})
endforeach()
add_custom_target(vortan_compressed_docs ALL DEPENDS ${compressed})
install(FILES ${staged}/vortan.6x.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${staged}/changelog.gz data/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The icons, with transparent corners, and the SVG come from tools/make_artwork, which draws
# the same storm as the window's icon.
set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
foreach(size 32 48 128 256)
  install(FILES data/icons/vortan-${size}.png DESTINATION ${icons}/${size}x${size}/apps RENAME vortan.png)
endforeach()
install(FILES data/icons/vortan.svg DESTINATION ${icons}/scalable/apps)

# xscreensaver-settings reads its panels from /usr/share/xscreensaver/config alone.
install(CODE [[
  if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    message(STATUS "The settings panel went to ${CMAKE_INSTALL_PREFIX}/share/xscreensaver/config/vortan.xml; "
                   "xscreensaver-settings reads only /usr/share/xscreensaver/config: install with --prefix /usr, "
                   "or link the file there, to see Vortan's panel.")
  endif()
]])

set(CPACK_PACKAGE_NAME vortan)
set(CPACK_PACKAGE_VERSION ${VORTAN_FULL_VERSION})
set(CPACK_PACKAGE_VENDOR "Vortan")
set(CPACK_PACKAGE_CONTACT "Vortan developers <developers@vortan.example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen saver: a storm drags the screen round its climbing eye")
set(CPACK_PACKAGE_DESCRIPTION "A storm drags the picture on the screen round and round its eye, which climbs
from the bottom edge to the top; then the next picture, the desktop as it was
or one from a folder of .bmp, .gif, .jpg and .wmf files, is revealed by a line
turning round the centre, and a new storm starts. Music may play meanwhile:
an audio CD, or an MP3 or WAV file.
.
One program is the full-screen saver, its Japanese settings dialog and the
still in a host's preview pane, and runs as a display mode of XScreenSaver,
xsecurelock and their kin.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries opened on first use, which the binary does not name; a Japanese gothic, without
# which the dialog's every text is an empty box.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0, libcdio-paranoia2, libgdk-pixbuf-2.0-0, libwmf-0.2-7, fonts-ipafont-gothic | fonts-japanese-gothic")
set(CPACK_STRIP_FILES ON)
# Data the program reads at run time: the metafile fonts and the system dialogs' Japanese texts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-urw-base35, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver, xscreensaver-data, xsecurelock")
include(CPack)
