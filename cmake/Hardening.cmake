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
add_compile_options(${_cppflags} ${_cxxflags})
add_link_options(${_ldflags})
