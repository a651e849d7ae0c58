# Install rules and the Debian package (`cpack -G DEB` in the build directory).
# The client runs from one folder under /usr/lib just as it runs from the build tree: the
# executable finds its engine library and plugins/ beside itself. Everything a desktop needs to
# offer it (launcher on the PATH, menu entry, icons, software-centre metadata, manual page) and
# what the package owes its users (notices, changelog) go under /usr/share.

set(PARVEX_INSTALL_DIR /usr/lib/parvex)
set(_doc /usr/share/doc/parvex)
set(_system_font /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf)
find_program(GZIP gzip REQUIRED)

install(TARGETS parvex RUNTIME DESTINATION ${PARVEX_INSTALL_DIR})
install(TARGETS parvex-engine LIBRARY DESTINATION ${PARVEX_INSTALL_DIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The links are relative, so that they hold wherever the tree is unpacked (a chroot, a test).
# The client resolves its own path to find its folder, so the launcher starts it exactly as the
# executable itself would.
set(_links ${CMAKE_BINARY_DIR}/links)
file(MAKE_DIRECTORY ${_links})
file(CREATE_LINK ../lib/parvex/parvex ${_links}/parvex SYMBOLIC)
install(FILES ${_links}/parvex DESTINATION /usr/bin)

# The default font is the system's, so its package carries its notice and its updates; a font
# of the operator's own is shipped as it is, and its notice joins the copyright file.
if(PARVEX_FONT_FILE)
  install(FILES ${PARVEX_FONT} DESTINATION ${PARVEX_INSTALL_DIR}/plugins)
  file(READ ${PARVEX_FONT_COPYRIGHT} PARVEX_FONT_NOTICE)
  string(STRIP "${PARVEX_FONT_NOTICE}" PARVEX_FONT_NOTICE)
  set(PARVEX_FONT_NOTICE "\n${PARVEX_FONT_NOTICE}\n")
  set(PARVEX_FONT_COMMENT "usr/lib/parvex/plugins/Font.ttf is a font the operator ships; its
 paragraph below says under what terms.")
  set(_font_depends "")
else()
  file(RELATIVE_PATH _font_link ${PARVEX_INSTALL_DIR}/plugins ${_system_font})
  file(MAKE_DIRECTORY ${_links}/plugins)
  file(CREATE_LINK ${_font_link} ${_links}/plugins/Font.ttf SYMBOLIC)
  install(FILES ${_links}/plugins/Font.ttf DESTINATION ${PARVEX_INSTALL_DIR}/plugins)
  set(PARVEX_FONT_NOTICE "")
  set(PARVEX_FONT_COMMENT "usr/lib/parvex/plugins/Font.ttf is a link to DejaVu Sans Mono,
 ${_system_font},
 which this package does not ship: fonts-dejavu-core does, with its notice in
 /usr/share/doc/fonts-dejavu-core/copyright.")
  set(_font_depends ", fonts-dejavu-core")
endif()

# Ruffle, its notices beside the project's own.
install(DIRECTORY ${PARVEX_RUFFLE_DIR}/ DESTINATION ${PARVEX_INSTALL_DIR}/plugins/ruffle
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/ruffle-copyright)
file(READ ${CMAKE_SOURCE_DIR}/resources/ruffle-copyright PARVEX_RUFFLE_NOTICE)
string(CONFIGURE "${PARVEX_RUFFLE_NOTICE}" PARVEX_RUFFLE_NOTICE @ONLY)

# The notices, the changelog and the manual page, made from their sources in the repository.
set(_docs ${CMAKE_BINARY_DIR}/doc)
configure_file(${CMAKE_SOURCE_DIR}/resources/copyright.in ${_docs}/copyright @ONLY)
string(REGEX REPLACE "\n+$" "\n" _changelog "${PARVEX_DEBIAN_CHANGELOG}")
file(CONFIGURE OUTPUT ${_docs}/changelog.Debian CONTENT "${_changelog}")
configure_file(${CMAKE_SOURCE_DIR}/resources/parvex.6.in ${_docs}/parvex.6 @ONLY)
foreach(file changelog.Debian parvex.6)
  # Debian's way: the most compression, and no name or time stamp in the header.
  add_custom_command(OUTPUT ${_docs}/${file}.gz
                     COMMAND ${GZIP} -9nkf ${_docs}/${file}
                     DEPENDS ${_docs}/${file} VERBATIM)
endforeach()
add_custom_target(parvex_docs ALL DEPENDS ${_docs}/changelog.Debian.gz ${_docs}/parvex.6.gz)
install(FILES ${_docs}/copyright ${_docs}/changelog.Debian.gz DESTINATION ${_doc})
install(FILES ${_docs}/parvex.6.gz DESTINATION /usr/share/man/man6)

# lintian expects a package's first release in Debian to close the bug that announced it; this
# one is not uploaded to Debian, so there is none. Said only while the history has one release:
# with more, lintian has nothing to say and would flag the override as unused.
list(LENGTH PARVEX_RELEASES _release_count)
if(_release_count EQUAL 1)
  file(CONFIGURE OUTPUT ${_docs}/lintian-overrides CONTENT
"# Not uploaded to Debian: there is no bug announcing it to close.
parvex: initial-upload-closes-no-bugs [usr/share/doc/parvex/changelog.Debian.gz:1]
")
  install(FILES ${_docs}/lintian-overrides DESTINATION /usr/share/lintian/overrides
          RENAME parvex)
endif()

set(_hicolor /usr/share/icons/hicolor)
foreach(png IN LISTS PARVEX_ICON_PNGS)
  string(REGEX MATCH "([0-9]+)\\.png$" _ ${png})
  install(FILES ${png} DESTINATION ${_hicolor}/${CMAKE_MATCH_1}x${CMAKE_MATCH_1}/apps
          RENAME ${PARVEX_APP_ID}.png)
endforeach()
install(FILES ${PARVEX_ICON} DESTINATION ${_hicolor}/scalable/apps RENAME ${PARVEX_APP_ID}.svg)
install(FILES ${PARVEX_DESKTOP_ENTRY} DESTINATION /usr/share/applications)
install(FILES ${PARVEX_METAINFO} DESTINATION /usr/share/metainfo)

string(TOLOWER ${PROJECT_NAME} CPACK_PACKAGE_NAME)
set(CPACK_PACKAGE_VERSION ${PARVEX_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR ${PARVEX_DEVELOPER})
set(CPACK_PACKAGE_CONTACT ${PARVEX_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "desktop client for the game portal ${PARVEX_PORTAL_HOST}")
set(CPACK_PACKAGE_DESCRIPTION
"${PARVEX_DISPLAY_NAME} is built for one game portal and no other:
${PARVEX_PORTAL_BASE_URL}
It shows the portal's login page in a window of its own and opens the game
the player starts there in a game window.

At start it sets the clock from a world-time service and switches the time
zone to Asia/Bangkok through systemd-timedated; polkit may ask the player for
the right to do so.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PARVEX_MAINTAINER})
# Not "games": Debian keeps that section for packages with a program in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PARVEX_HOMEPAGE})
# The libraries come from the binaries themselves. What no library shows: the clock and zone are
# set by timedated (in systemd) over the system bus, to a zone that tzdata must hold; polkit is
# what lets a player who is not root grant that; the default font is a link into
# fonts-dejavu-core.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "systemd, default-dbus-system-bus | dbus-system-bus, tzdata${_font_depends}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "polkitd")
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
# Where cpack in the build directory leaves the package, for the tests that look into it.
set(PARVEX_PACKAGE_FILE
    ${CMAKE_BINARY_DIR}/parvex_${PARVEX_PACKAGE_VERSION}_${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}.deb)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageWithoutLdconfig.cmake)
include(CPack)
