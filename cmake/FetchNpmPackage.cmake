# cmake -P: fetches PACKAGE@VERSION from npm as its tarball (or takes TARBALL), checks the
# tarball's SHA-512, and copies FILES (paths in the package) into DEST by their names; the
# LICENSES stay unpacked in WORK/package.
string(REGEX REPLACE "^@" "" _tarball_name ${PACKAGE})
string(REPLACE "/" "-" _tarball_name ${_tarball_name})
set(_tarball ${WORK}/${_tarball_name}-${VERSION}.tgz)

function(digest_fits file result)
  set(${result} FALSE PARENT_SCOPE)
  if(EXISTS ${file})
    file(SHA512 ${file} _digest)
    if(_digest STREQUAL SHA512)
      set(${result} TRUE PARENT_SCOPE)
    endif()
  endif()
endfunction()

file(MAKE_DIRECTORY ${WORK})
if(TARBALL)
  file(COPY_FILE ${TARBALL} ${_tarball})
else()
  digest_fits(${_tarball} _have)
  if(NOT _have)
    file(REMOVE ${_tarball})
    execute_process(
      COMMAND ${NPM} pack ${PACKAGE}@${VERSION} --pack-destination ${WORK}
      WORKING_DIRECTORY ${WORK}
      RESULT_VARIABLE _npm
      OUTPUT_QUIET
      ERROR_VARIABLE _npm_error)
    if(NOT _npm EQUAL 0 OR NOT EXISTS ${_tarball})
      message(FATAL_ERROR "npm could not fetch ${PACKAGE}@${VERSION}: ${_npm_error}")
    endif()
  endif()
endif()
digest_fits(${_tarball} _fits)
if(NOT _fits)
  file(SHA512 ${_tarball} _digest)
  message(FATAL_ERROR "${_tarball} is not the pinned ${PACKAGE} ${VERSION}: its SHA-512 is ${_digest}")
endif()

file(REMOVE_RECURSE ${WORK}/package)
file(ARCHIVE_EXTRACT INPUT ${_tarball} DESTINATION ${WORK})
file(REMOVE_RECURSE ${DEST})
file(MAKE_DIRECTORY ${DEST})
foreach(_file IN LISTS FILES LICENSES)
  if(NOT EXISTS ${WORK}/package/${_file})
    message(FATAL_ERROR "${PACKAGE} ${VERSION} has no ${_file}")
  endif()
endforeach()
foreach(_file IN LISTS FILES)
  get_filename_component(_name ${_file} NAME)
  file(COPY_FILE ${WORK}/package/${_file} ${DEST}/${_name})
endforeach()
# The tarball's files carry npm's fixed 1985 time stamps; the build goes by their copying.
foreach(_file IN LISTS FILES)
  get_filename_component(_name ${_file} NAME)
  file(TOUCH ${DEST}/${_name})
endforeach()
foreach(_file IN LISTS LICENSES)
  file(TOUCH ${WORK}/package/${_file})
endforeach()
