# Installing. `cmake --install` puts the demo, the recorder, the tune, a desktop entry, the
# icon in the sizes of the icon themes, the manual pages and the notices under the prefix;
# the Debian package (debian/, built with dpkg-buildpackage) is that same tree under /usr.
# The demo itself keeps reading music.mid from the current folder: the installed command is
# a launcher that starts it in its data folder.
include(GNUInstallDirs)

set(DEMO_PACKAGE demo64k)
set(DEMO_DATA_DIR ${CMAKE_INSTALL_DATADIR}/${DEMO_PACKAGE})
set(DEMO_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/${DEMO_PACKAGE})
set(DEMO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${DEMO_PACKAGE})
set(DEMO_ICON_SIZES 16 22 24 32 48 64 128 256)
# The moment of the timeline the icon shows: the blob inside its outline.
set(DEMO_ICON_AT 16000)
set(PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${PACKAGING_OUT})

# The release is the top entry of CHANGELOG.md; its version must be the project's.
file(STRINGS ${CMAKE_SOURCE_DIR}/CHANGELOG.md DEMO_RELEASE_HEADING REGEX "^## " LIMIT_COUNT 1)
if(NOT DEMO_RELEASE_HEADING MATCHES "^## ([0-9.]+) - ([0-9]+-[0-9]+-[0-9]+)$")
  message(FATAL_ERROR "CHANGELOG.md: the first release heading is not \"## VERSION - YYYY-MM-DD\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md starts with ${CMAKE_MATCH_1}, project() says ${PROJECT_VERSION}")
endif()
set(DEMO_RELEASE_DATE ${CMAKE_MATCH_2})
# The Debian changelog is made from it (packaging/debian_changelog.sh) and kept in the tree,
# where dpkg-buildpackage reads it.
file(STRINGS ${CMAKE_SOURCE_DIR}/debian/changelog DEMO_DEBIAN_HEADING LIMIT_COUNT 1)
if(NOT DEMO_DEBIAN_HEADING MATCHES "^${DEMO_PACKAGE} \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "debian/changelog does not start with ${PROJECT_VERSION}: remake it with "
                      "packaging/debian_changelog.sh (see its usage)")
endif()

# The launcher finds the program and the data folder relative to itself.
file(RELATIVE_PATH DEMO_BIN_TO_DATA /${CMAKE_INSTALL_BINDIR} /${DEMO_DATA_DIR})
file(RELATIVE_PATH DEMO_BIN_TO_PROGRAM /${CMAKE_INSTALL_BINDIR} /${DEMO_PROGRAM_DIR}/demo)
configure_file(${PACKAGING_DIR}/demo64k.in ${PACKAGING_OUT}/demo64k @ONLY)

# The manual pages name the tune's installed place, under the package's prefix; the recorder's
# page takes its usage text from the recorder itself.
set(DEMO_MANUAL_PREFIX /usr CACHE STRING "The installation prefix that the manual pages name")
set(DEMO_MANUAL_MUSIC ${DEMO_MANUAL_PREFIX}/${DEMO_DATA_DIR}/music.mid)
configure_file(${PACKAGING_DIR}/demo-capture.1.in ${PACKAGING_OUT}/demo-capture.1.template @ONLY)
add_custom_command(OUTPUT ${PACKAGING_OUT}/demo-capture.1
  COMMAND ${CMAKE_COMMAND} -DCAPTURE=$<TARGET_FILE:demo-capture>
          -DTEMPLATE=${PACKAGING_OUT}/demo-capture.1.template -DOUTPUT=${PACKAGING_OUT}/demo-capture.1
          -P ${PACKAGING_DIR}/man_page.cmake
  DEPENDS demo-capture ${PACKAGING_OUT}/demo-capture.1.template ${PACKAGING_DIR}/man_page.cmake
  VERBATIM)
configure_file(${PACKAGING_DIR}/demo64k.6.in ${PACKAGING_OUT}/demo64k.6 @ONLY)

# Manual pages and the changelog go compressed, as Debian has them, reproducibly (no name or
# time in the gzip header).
find_program(GZIP gzip REQUIRED)
set(PACKAGING_OUTPUTS "")
foreach(page demo-capture.1 demo64k.6)
  add_custom_command(OUTPUT ${PACKAGING_OUT}/${page}.gz
    COMMAND ${GZIP} -9nkf ${PACKAGING_OUT}/${page}
    DEPENDS ${PACKAGING_OUT}/${page}
    VERBATIM)
  list(APPEND PACKAGING_OUTPUTS ${PACKAGING_OUT}/${page}.gz)
endforeach()
# The changelog is the Debian package's, kept from CHANGELOG.md (packaging/debian_changelog.sh).
add_custom_command(OUTPUT ${PACKAGING_OUT}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/debian/changelog ${PACKAGING_OUT}/changelog
  COMMAND ${GZIP} -9nf ${PACKAGING_OUT}/changelog
  DEPENDS ${CMAKE_SOURCE_DIR}/debian/changelog
  VERBATIM)
list(APPEND PACKAGING_OUTPUTS ${PACKAGING_OUT}/changelog.gz)

# The AppStream metainfo that software centres list the demo by, its releases from
# CHANGELOG.md. AppStream takes a screenshot only as a web address: where the site is
# published (DEMO_SITE_URL), its still is the screenshot and the site the home page.
set(DEMO_APPSTREAM_ID invalid.demo64k.demo64k)
set(DEMO_METAINFO ${PACKAGING_OUT}/${DEMO_APPSTREAM_ID}.metainfo.xml)
add_custom_command(OUTPUT ${DEMO_METAINFO}
  COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${CMAKE_SOURCE_DIR}/CHANGELOG.md
          -DTEMPLATE=${PACKAGING_DIR}/demo64k.metainfo.xml.in -DOUTPUT=${DEMO_METAINFO}
          -DSITE_URL=${DEMO_SITE_URL} -P ${PACKAGING_DIR}/metainfo.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${PACKAGING_DIR}/demo64k.metainfo.xml.in
          ${PACKAGING_DIR}/metainfo.cmake
  VERBATIM)
list(APPEND PACKAGING_OUTPUTS ${DEMO_METAINFO})

# The icon: a square frame rendered by the recorder (a square picture keeps the demo's
# vertical view, so it is the middle of the 4:3 frame), shrunk by make_icon to each size.
add_executable(make_icon EXCLUDE_FROM_ALL ${PACKAGING_DIR}/make_icon.cpp)
target_compile_options(make_icon PRIVATE -Wall -Wextra)
target_link_libraries(make_icon PRIVATE PkgConfig::PNG)
set(DEMO_ICONS "")
foreach(size ${DEMO_ICON_SIZES})
  list(APPEND DEMO_ICONS ${PACKAGING_OUT}/icon-${size}.png)
endforeach()
add_custom_command(OUTPUT ${DEMO_ICONS}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PACKAGING_OUT}/icon-frame
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen
          $<TARGET_FILE:demo-capture> frames ${PACKAGING_OUT}/icon-frame --at ${DEMO_ICON_AT}
          --size 512x512
  COMMAND make_icon ${PACKAGING_OUT}/icon-frame ${PACKAGING_OUT} ${DEMO_ICON_SIZES}
  DEPENDS demo-capture make_icon
  COMMENT "Rendering the icon"
  VERBATIM)
list(APPEND PACKAGING_OUTPUTS ${DEMO_ICONS})
add_custom_target(demo_packaging ALL DEPENDS ${PACKAGING_OUTPUTS})


install(TARGETS demo RUNTIME DESTINATION ${DEMO_PROGRAM_DIR})
install(PROGRAMS ${PACKAGING_OUT}/demo64k DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS demo-capture RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/resources/music.mid DESTINATION ${DEMO_DATA_DIR})
install(FILES ${PACKAGING_DIR}/demo64k.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DEMO_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${DEMO_ICON_SIZES})
  install(FILES ${PACKAGING_OUT}/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${DEMO_PACKAGE}.png)
endforeach()
# Where bash-completion looks for a command's completion, under /usr and under a user's prefix.
install(FILES ${PACKAGING_DIR}/demo-capture.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME demo-capture)
install(FILES ${PACKAGING_DIR}/demo64k.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME demo64k)
install(FILES ${PACKAGING_OUT}/demo-capture.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PACKAGING_OUT}/demo64k.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/debian/copyright ${CMAKE_SOURCE_DIR}/NOTICE
        ${PACKAGING_OUT}/changelog.gz DESTINATION ${DEMO_DOC_DIR})


# The Debian package, from the source tree as dpkg-buildpackage builds it (debian/), into
# package/ of the build folder: `cmake --build build --target deb` or the `deb` build preset.
add_custom_target(deb COMMAND ${PACKAGING_DIR}/build_deb.sh ${CMAKE_BINARY_DIR}/package
                  USES_TERMINAL VERBATIM)

# The web site carries the licence and the notices of the parts it redistributes.
if(TARGET web_site)
  set(SITE_NOTICES "")
  foreach(file LICENSE NOTICE)
    add_custom_command(OUTPUT ${WEB_SITE}/${file}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/${file} ${WEB_SITE}/${file}
      DEPENDS ${CMAKE_SOURCE_DIR}/${file}
      VERBATIM)
    list(APPEND SITE_NOTICES ${WEB_SITE}/${file})
  endforeach()
  add_custom_target(web_site_notices DEPENDS ${SITE_NOTICES})
  add_dependencies(web_site web_site_notices)
endif()
