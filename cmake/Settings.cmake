# Build-time settings: an operator builds the client for their own portal with these.
set(PARVEX_PORTAL_BASE_URL "https://portal.parvex.example/Parv/" CACHE STRING
    "Portal base address: https, a host, the path /Parv/")
set(PARVEX_TIME_SERVICE_URL "https://worldtimeapi.org/api/timezone/Asia/Bangkok" CACHE STRING
    "World-time service queried at start; answers JSON with a unixtime member")
set(PARVEX_DNS_SERVERS "1.1.1.1,8.8.8.8" CACHE STRING
    "Two IPv4 DNS resolvers for the time request, comma-separated")

set(_host "([A-Za-z0-9]([-A-Za-z0-9]*[A-Za-z0-9])?)(\\.[A-Za-z0-9]([-A-Za-z0-9]*[A-Za-z0-9])?)*")
set(_ipv4 "(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])")

if(NOT PARVEX_PORTAL_BASE_URL MATCHES "^https://${_host}/Parv/$")
  message(FATAL_ERROR "PARVEX_PORTAL_BASE_URL='${PARVEX_PORTAL_BASE_URL}' is malformed: "
                      "it must be https://HOST/Parv/ with no port, user, query or fragment")
endif()
if(NOT PARVEX_TIME_SERVICE_URL MATCHES "^https://${_host}(:[0-9]+)?/api/timezone/Asia/Bangkok$")
  message(FATAL_ERROR "PARVEX_TIME_SERVICE_URL='${PARVEX_TIME_SERVICE_URL}' is malformed: "
                      "it must be https://HOST[:PORT]/api/timezone/Asia/Bangkok")
endif()
set(_addr "${_ipv4}\\.${_ipv4}\\.${_ipv4}\\.${_ipv4}")
if(NOT PARVEX_DNS_SERVERS MATCHES "^${_addr},${_addr}$")
  message(FATAL_ERROR "PARVEX_DNS_SERVERS='${PARVEX_DNS_SERVERS}' is malformed: "
                      "it must be two IPv4 addresses separated by a comma")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/settings.h.in ${CMAKE_BINARY_DIR}/generated/settings.h @ONLY)
