# libFuzzer's instrumentation with AddressSanitizer and UBSan, for everything the fuzz
# configuration builds (-DPARVEX_FUZZING=ON, see scripts/fuzz).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "PARVEX_FUZZING needs clang: configure with CXX=clang++")
endif()

add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=fuzzer,address,undefined)
