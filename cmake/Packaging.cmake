# The Debian package of the desktop program and the command-line tool (`make package`): the
# files a desktop installation needs besides the programs, and CPack's settings. The version
# is the project's.

set(CRACKDEPTH_PACKAGE_MAINTAINER
    "crackdepth maintainers <maintainers@users.noreply.c-seed-8093a174.example>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(packaging ${CMAKE_SOURCE_DIR}/packaging)
set(generated ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${generated})

# Bitmap icons for the menus and launchers that do not draw SVG, rendered from the one drawing.
find_program(RSVG_CONVERT rsvg-convert)
set(icon_svg ${CMAKE_SOURCE_DIR}/src/app/resources/icons/app.svg)
set(icon_files)
if(RSVG_CONVERT)
  foreach(size 16 22 24 32 48 64 128 256)
    set(png ${generated}/icons/${size}x${size}/crackdepth.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --keep-aspect-ratio
              --output ${png} ${icon_svg}
      DEPENDS ${icon_svg} VERBATIM)
    list(APPEND icon_files ${png})
    install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(STATUS "rsvg-convert not found: the package gets the SVG icon only")
endif()

# Manual pages are installed compressed; -n keeps the time stamp out, so that a rebuild gives
# the same bytes.
set(man_pages)
foreach(page crackdepth.1 crackdepth-cli.1)
  set(gz ${generated}/${page}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND gzip -9nc ${packaging}/${page} > ${gz}
    DEPENDS ${packaging}/${page} VERBATIM)
  list(APPEND man_pages ${gz})
endforeach()
install(FILES ${man_pages} DESTINATION share/man/man1)

# The package's own documents: copyright and a change log of the release.
string(TIMESTAMP CRACKDEPTH_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${packaging}/changelog.in ${generated}/changelog @ONLY)
set(changelog_gz ${generated}/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND gzip -9nc ${generated}/changelog > ${changelog_gz}
  DEPENDS ${generated}/changelog VERBATIM)
install(FILES ${changelog_gz} ${packaging}/copyright DESTINATION share/doc/crackdepth)

add_custom_target(crackdepth_package_files ALL DEPENDS ${icon_files} ${man_pages} ${changelog_gz})

install(FILES ${packaging}/org.crackdepth.crackdepth.metainfo.xml DESTINATION share/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME crackdepth)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${CRACKDEPTH_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CRACKDEPTH_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The synopsis; CPack indents the long description under it.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "crack depth of concrete by single-sided ultrasonic pulse")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "crackdepth reads the measurement files of an ultrasonic pulse tester taken on
one face of a concrete member: a line of points beside a crack and lines
astride it. It shows each waveform with its first-arrival pick, fits the sound
velocity, turns every crossing point into a depth estimate and gives the crack
depth, with a printable report.
.
The package holds the desktop program and crackdepth-cli, a command-line tool
for batch analysis, checks and reports.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What is loaded at run time, which no library dependency brings in: the reports and the window
# draw Chinese text in faces looked up by name, and the window's icons are SVG, drawn by Qt's
# SVG icon engine plugin.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-noto-cjk | fonts-wqy-zenhei, fonts-liberation2 | fonts-dejavu-core, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
