# Debian's hardening flags, as its own packages are built with: stack protector, fortified libc
# calls, format checks, and full RELRO with immediate binding. Taken from dpkg-buildflags so that
# they follow the distribution's defaults; the optimisation and debug flags stay the build
# type's, and the file-prefix map (meant for a build run from the source tree) is left out.

find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

function(parvex_debian_flags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+bindnow
            ${DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^(-g|-O[0-9s]?|-ffile-prefix-map=.*)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

parvex_debian_flags(CPPFLAGS _cppflags)
parvex_debian_flags(CXXFLAGS _cxxflags)
parvex_debian_flags(LDFLAGS _ldflags)
# Debian 12's dpkg-buildflags stops short of two protections that hardening-check asks for and
# later Debian releases build with by default: stack-clash protection, and on x86 control-flow
# protection.
list(APPEND _cxxflags -fstack-clash-protection)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|i.86)$")
  list(APPEND _cxxflags -fcf-protection)
endif()
list(REMOVE_DUPLICATES _cxxflags)
add_compile_options(${_cppflags} ${_cxxflags})
add_link_options(${_ldflags})
