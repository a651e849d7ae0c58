# Build-time settings: an operator builds the client for their own portal with these.
set(PARVEX_PORTAL_BASE_URL "https://portal.parvex.example/Parv/" CACHE STRING
    "Portal base address: https, a host, the path /Parv/")
set(PARVEX_TIME_SERVICE_URL "https://worldtimeapi.org/api/timezone/Asia/Bangkok" CACHE STRING
    "World-time service queried at start; answers JSON with a unixtime member")
set(PARVEX_DNS_SERVERS "1.1.1.1,8.8.8.8" CACHE STRING
    "Two IPv4 DNS resolvers for the time request, comma-separated")

include(${CMAKE_CURRENT_LIST_DIR}/SettingsRules.cmake)
foreach(setting PARVEX_PORTAL_BASE_URL PARVEX_TIME_SERVICE_URL PARVEX_DNS_SERVERS)
  parvex_setting_error(${setting} "${${setting}}" error)
  if(error)
    message(FATAL_ERROR "${setting}='${${setting}}' is malformed: ${error}")
  endif()
endforeach()

configure_file(${CMAKE_CURRENT_LIST_DIR}/settings.h.in ${CMAKE_BINARY_DIR}/generated/settings.h @ONLY)
