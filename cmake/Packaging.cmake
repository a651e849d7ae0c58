# Install rules and the Debian package (`cpack -G DEB` in the build directory).
# The client runs from one folder under /opt just as it runs from the build tree: the executable
# finds its engine library and plugins/ beside itself. Everything a desktop needs to offer it
# (launcher on the PATH, menu entry, icons, software-centre metadata) goes under /usr.

set(PARVEX_INSTALL_DIR /opt/parvex)

install(TARGETS parvex RUNTIME DESTINATION ${PARVEX_INSTALL_DIR})
install(TARGETS parvex-engine LIBRARY DESTINATION ${PARVEX_INSTALL_DIR})
install(FILES ${PARVEX_FONT} DESTINATION ${PARVEX_INSTALL_DIR}/plugins)

# The launcher is a link: the client resolves its own path to find its folder, so a link on the
# PATH starts it exactly as the executable itself would.
set(_launcher ${CMAKE_BINARY_DIR}/launcher/parvex)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/launcher)
file(CREATE_LINK ${PARVEX_INSTALL_DIR}/parvex ${_launcher} SYMBOLIC)
install(FILES ${_launcher} DESTINATION /usr/bin)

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
    "${PARVEX_DISPLAY_NAME}, desktop client for the game portal ${PARVEX_PORTAL_HOST}")
set(CPACK_PACKAGE_DESCRIPTION
"This build is for the portal ${PARVEX_PORTAL_BASE_URL} and no other.
It shows the portal's login page in a window of its own and opens the game
the player starts there in a game window.

At start it sets the clock from a world-time service and switches the time
zone to Asia/Bangkok through systemd-timedated; polkit may ask the player for
the right to do so.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PARVEX_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the binaries themselves. What no library shows: the clock and zone are
# set by timedated (in systemd) over the system bus, to a zone that tzdata must hold; polkit is
# what lets a player who is not root grant that.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "systemd, default-dbus-system-bus | dbus-system-bus, tzdata")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "polkitd")
include(CPack)
