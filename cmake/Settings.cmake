# Build-time settings: an operator builds the client for their own portal with these.
set(PARVEX_PORTAL_BASE_URL "https://portal.parvex.example/Parv/" CACHE STRING
    "Portal base address: https, a host, the path /Parv/")
set(PARVEX_TIME_SERVICE_URL "https://worldtimeapi.org/api/timezone/Asia/Bangkok" CACHE STRING
    "World-time service queried at start; answers JSON with a unixtime member")
set(PARVEX_DNS_SERVERS "1.1.1.1,8.8.8.8" CACHE STRING
    "Two IPv4 DNS resolvers for the time request, comma-separated")

# Branding and packaging: what the desktop menu, the software centre and the package show.
set(PARVEX_DISPLAY_NAME "Parvex" CACHE STRING
    "Name in the desktop menu, the software centre and the package summary")
set(PARVEX_ICON "${CMAKE_CURRENT_LIST_DIR}/../resources/icon.svg" CACHE FILEPATH
    "Square SVG picture for the application icon, the windows and the desktop menu")
set(PARVEX_MAINTAINER "Parvex developers <dev@parvex.example>" CACHE STRING
    "Who answers for the Debian package: Name <address>")
get_filename_component(PARVEX_ICON "${PARVEX_ICON}" ABSOLUTE)

include(${CMAKE_CURRENT_LIST_DIR}/SettingsRules.cmake)
foreach(setting PARVEX_PORTAL_BASE_URL PARVEX_TIME_SERVICE_URL PARVEX_DNS_SERVERS
                PARVEX_DISPLAY_NAME PARVEX_ICON PARVEX_MAINTAINER)
  parvex_setting_error(${setting} "${${setting}}" error)
  if(error)
    message(FATAL_ERROR "${setting}='${${setting}}' is malformed: ${error}")
  endif()
endforeach()

# What the build is called on a desktop and in a package. The portal's host names the build:
# the package description, the desktop entry and the metainfo show it.
string(REGEX REPLACE "^https://([^/]+)/.*$" "\\1" PARVEX_PORTAL_HOST "${PARVEX_PORTAL_BASE_URL}")
string(REGEX REPLACE " <.*$" "" PARVEX_DEVELOPER "${PARVEX_MAINTAINER}")
set(PARVEX_APP_ID example.parvex.Parvex)
set(PARVEX_PACKAGE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})

configure_file(${CMAKE_CURRENT_LIST_DIR}/settings.h.in ${CMAKE_BINARY_DIR}/generated/settings.h @ONLY)
