# What a well-formed build-time setting looks like. Kept apart from Settings.cmake so that the
# rules can be checked in script mode (see tests/unit/settings_cases.cmake).

set(_host "([A-Za-z0-9]([-A-Za-z0-9]*[A-Za-z0-9])?)(\\.[A-Za-z0-9]([-A-Za-z0-9]*[A-Za-z0-9])?)*")
set(_octet "(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])")
set(_ipv4 "${_octet}\\.${_octet}\\.${_octet}\\.${_octet}")

# Sets `out` to why `value` is no good for setting `name`, or to the empty string.
function(parvex_setting_error name value out)
  set(error "")
  if(name STREQUAL "PARVEX_PORTAL_BASE_URL")
    if(NOT value MATCHES "^https://${_host}/Parv/$")
      set(error "it must be https://HOST/Parv/ with no port, user, query or fragment")
    endif()
  elseif(name STREQUAL "PARVEX_TIME_SERVICE_URL")
    if(NOT value MATCHES "^https://${_host}(:[0-9]+)?/api/timezone/Asia/Bangkok$")
      set(error "it must be https://HOST[:PORT]/api/timezone/Asia/Bangkok")
    endif()
  elseif(name STREQUAL "PARVEX_DNS_SERVERS")
    if(NOT value MATCHES "^${_ipv4},${_ipv4}$")
      set(error "it must be two IPv4 addresses separated by a comma")
    endif()
  else()
    set(error "there is no such setting")
  endif()
  set(${out} "${error}" PARENT_SCOPE)
endfunction()
