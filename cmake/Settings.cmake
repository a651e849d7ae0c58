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
set(PARVEX_HOMEPAGE "" CACHE STRING
    "The package's Homepage field; empty: https://PORTAL-HOST/")
get_filename_component(PARVEX_ICON "${PARVEX_ICON}" ABSOLUTE)

# Releases. The changelog's newest entry is the version: a release is one edit there.
set(PARVEX_CHANGELOG "${CMAKE_CURRENT_LIST_DIR}/../CHANGELOG.md" CACHE FILEPATH
    "The release history, newest first, from which the package's changelog and the metainfo's releases are made")
set(PARVEX_VERSION "" CACHE STRING
    "The version being built; empty: the newest in PARVEX_CHANGELOG, and a value must be that one")
set(PARVEX_DEBIAN_REVISION "1" CACHE STRING
    "The package's Debian revision: raise it to ship the same version packaged anew")
get_filename_component(PARVEX_CHANGELOG "${PARVEX_CHANGELOG}" ABSOLUTE)

# The font beside the executable. By default a link to the system's DejaVu Sans Mono, whose
# package carries its notice; a font of the operator's own is shipped as a copy, with the
# copyright paragraphs that cover it.
set(PARVEX_FONT_FILE "" CACHE FILEPATH
    "A .ttf or .otf file shipped as plugins/Font.ttf; empty: a link to the system's DejaVu Sans Mono")
set(PARVEX_FONT_COPYRIGHT "" CACHE FILEPATH
    "With PARVEX_FONT_FILE: a file of machine-readable copyright paragraphs (Files: usr/lib/parvex/plugins/Font.ttf ...) for it")

# The Pepper plug-ins the engine is told about, shipped in plugins/ when the operator has them,
# with the copyright paragraphs that cover them.
set(PARVEX_PLUGINS "" CACHE STRING
    "Plug-in files shipped in plugins/ (pepflashplayer.dll, npfancygame.dll), separated by ';'; empty: none")
set(PARVEX_PLUGINS_COPYRIGHT "" CACHE FILEPATH
    "With PARVEX_PLUGINS: a file of machine-readable copyright paragraphs (Files: usr/lib/parvex/plugins/...) for them")

# A package for the example portal or the built-in time service would reach no operator's
# players: cpack refuses to make one unless asked (the demo and the tests ask).
option(PARVEX_ALLOW_PLACEHOLDER
       "Allow a package whose portal or time service is the built-in example host" OFF)

include(${CMAKE_CURRENT_LIST_DIR}/SettingsRules.cmake)
foreach(setting PARVEX_PORTAL_BASE_URL PARVEX_TIME_SERVICE_URL PARVEX_DNS_SERVERS
                PARVEX_DISPLAY_NAME PARVEX_ICON PARVEX_MAINTAINER PARVEX_HOMEPAGE
                PARVEX_CHANGELOG PARVEX_VERSION PARVEX_DEBIAN_REVISION PARVEX_FONT_FILE
                PARVEX_FONT_COPYRIGHT PARVEX_PLUGINS PARVEX_PLUGINS_COPYRIGHT)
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
if(NOT PARVEX_HOMEPAGE)
  set(PARVEX_HOMEPAGE "https://${PARVEX_PORTAL_HOST}/")
endif()
if(PARVEX_FONT_FILE AND NOT PARVEX_FONT_COPYRIGHT)
  message(FATAL_ERROR "PARVEX_FONT_FILE='${PARVEX_FONT_FILE}' needs PARVEX_FONT_COPYRIGHT: the package "
                      "must carry the notice of the font it ships")
endif()
if(PARVEX_PLUGINS AND NOT PARVEX_PLUGINS_COPYRIGHT)
  message(FATAL_ERROR "PARVEX_PLUGINS='${PARVEX_PLUGINS}' needs PARVEX_PLUGINS_COPYRIGHT: the "
                      "package must carry the notice of the plug-ins it ships")
endif()
if(PARVEX_PLUGINS_COPYRIGHT AND NOT PARVEX_PLUGINS)
  message(FATAL_ERROR "PARVEX_PLUGINS_COPYRIGHT is set, but PARVEX_PLUGINS is not: the package "
                      "ships no plug-in to cover")
endif()
if(PARVEX_FONT_COPYRIGHT AND NOT PARVEX_FONT_FILE)
  message(FATAL_ERROR "PARVEX_FONT_COPYRIGHT is set, but PARVEX_FONT_FILE is not: the package ships "
                      "no font of its own to cover")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Changelog.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PARVEX_CHANGELOG})
parvex_read_changelog(${PARVEX_CHANGELOG} parvex ${PARVEX_DEBIAN_REVISION} "${PARVEX_MAINTAINER}"
                      PARVEX_RELEASES _dates PARVEX_DEBIAN_CHANGELOG PARVEX_METAINFO_RELEASES)
list(GET PARVEX_RELEASES 0 _newest)
list(GET _dates 0 PARVEX_RELEASE_DATE)
if(NOT PARVEX_VERSION STREQUAL "" AND NOT PARVEX_VERSION STREQUAL _newest)
  message(FATAL_ERROR "PARVEX_VERSION='${PARVEX_VERSION}' is not the newest release in "
                      "${PARVEX_CHANGELOG} (${_newest}): add its entry there first")
endif()
set(PARVEX_RELEASE ${_newest})
set(PARVEX_PACKAGE_VERSION ${PARVEX_RELEASE}-${PARVEX_DEBIAN_REVISION})

# Which settings are the built-in example hosts, for the package's refusal.
set(PARVEX_PLACEHOLDERS "")
if(PARVEX_PORTAL_HOST STREQUAL "portal.parvex.example")
  list(APPEND PARVEX_PLACEHOLDERS "PARVEX_PORTAL_BASE_URL=${PARVEX_PORTAL_BASE_URL}")
endif()
if(PARVEX_TIME_SERVICE_URL MATCHES "^https://worldtimeapi\\.org[:/]")
  list(APPEND PARVEX_PLACEHOLDERS "PARVEX_TIME_SERVICE_URL=${PARVEX_TIME_SERVICE_URL}")
endif()

# A setting given on the command line that nothing declares (a misspelled name, one of another
# version) would be ignored, and the build would be for the defaults: configuring stops
# instead, once the whole project has declared its settings.
function(parvex_refuse_unknown_settings)
  get_property(names DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY CACHE_VARIABLES)
  set(known "")
  set(unknown "")
  foreach(name IN LISTS names)
    if(name MATCHES "^PARVEX_")
      get_property(type CACHE ${name} PROPERTY TYPE)
      if(type STREQUAL "UNINITIALIZED")
        list(APPEND unknown ${name})
        # Not kept: the next configure with the name put right goes through.
        unset(${name} CACHE)
      elseif(NOT type MATCHES "^(INTERNAL|STATIC)$")
        list(APPEND known ${name})
      endif()
    endif()
  endforeach()
  if(unknown)
    list(SORT known)
    list(JOIN known "\n  " known)
    list(JOIN unknown ", " unknown)
    message(FATAL_ERROR "No such setting: ${unknown}. Check its spelling; the settings are "
                        "(docs/operators.md):\n  ${known}")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL parvex_refuse_unknown_settings)

configure_file(${CMAKE_CURRENT_LIST_DIR}/settings.h.in ${CMAKE_BINARY_DIR}/generated/settings.h @ONLY)
