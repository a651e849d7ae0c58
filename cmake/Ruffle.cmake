# Ruffle, the Flash player in WebAssembly that plays the portal's Flash content where no Flash
# plug-in is shipped. It comes from npm at build time, pinned to one release and its digest,
# and only the files this engine runs are kept: the loader, the chunk and the WebAssembly module
# without SIMD and reference types (Chromium 87 has neither, so Ruffle never asks for the
# other pair).
set(PARVEX_RUFFLE_VERSION 0.6.0)
# npm's integrity of the tarball: sha512-P2X1zDENBoiLt2ZjPcsUzaDxoR7fVF2e1U/bi7hbIAQEjkykxljSoG8AgbywHvlVVzL9Y5tIZMRqDwIm31jgPA==
set(PARVEX_RUFFLE_SHA512
    3f65f5cc310d06888bb766633dcb14cda0f1a11edf545d9ed54fdb8bb85b2004048e4ca4c658d2a06f0081bcb01ef9555732fd639b4864c46a0f0226df58e03c)
set(PARVEX_RUFFLE_FILES ruffle.js core.ruffle.f000070ea72f8ae4fe3a.js 72a20ef1c0b8ceb37720.wasm)
set(PARVEX_RUFFLE_LICENSES LICENSE_MIT LICENSE_APACHE)
set(PARVEX_RUFFLE_TARBALL "" CACHE FILEPATH
    "The @ruffle-rs/ruffle ${PARVEX_RUFFLE_VERSION} tarball (npm pack) for a build without the npm registry; empty: fetched with npm")

set(PARVEX_RUFFLE_DIR ${CMAKE_BINARY_DIR}/plugins/ruffle)
set(_ruffle_work ${CMAKE_BINARY_DIR}/ruffle-fetch)
set(_ruffle_outputs)
foreach(_file IN LISTS PARVEX_RUFFLE_FILES)
  list(APPEND _ruffle_outputs ${PARVEX_RUFFLE_DIR}/${_file})
endforeach()
foreach(_file IN LISTS PARVEX_RUFFLE_LICENSES)
  list(APPEND _ruffle_outputs ${_ruffle_work}/package/${_file})
endforeach()

find_program(PARVEX_NPM npm)
if(NOT PARVEX_RUFFLE_TARBALL AND NOT PARVEX_NPM)
  message(FATAL_ERROR "npm not found: it fetches Ruffle at build time (Debian package npm), "
                      "or give PARVEX_RUFFLE_TARBALL")
endif()
add_custom_command(
  OUTPUT ${_ruffle_outputs}
  COMMAND ${CMAKE_COMMAND} -DNPM=${PARVEX_NPM} -DPACKAGE=@ruffle-rs/ruffle
          -DVERSION=${PARVEX_RUFFLE_VERSION}
          -DSHA512=${PARVEX_RUFFLE_SHA512} -DTARBALL=${PARVEX_RUFFLE_TARBALL}
          -DWORK=${_ruffle_work} -DDEST=${PARVEX_RUFFLE_DIR}
          "-DFILES=${PARVEX_RUFFLE_FILES}" "-DLICENSES=${PARVEX_RUFFLE_LICENSES}"
          -P ${CMAKE_SOURCE_DIR}/cmake/FetchNpmPackage.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/FetchNpmPackage.cmake ${CMAKE_SOURCE_DIR}/cmake/Ruffle.cmake
  COMMENT "Fetching Ruffle ${PARVEX_RUFFLE_VERSION} into plugins/ruffle"
  VERBATIM)
add_custom_target(parvex_ruffle ALL DEPENDS ${_ruffle_outputs})
