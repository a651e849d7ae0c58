# Run by cpack before it packs (CPACK_PRE_BUILD_SCRIPTS). A build whose portal or time service is
# the built-in example host reaches no operator's players, and a misspelled or forgotten setting
# gives just that; the package is made only when asked for by name (the demo and the tests ask:
# `-DPARVEX_ALLOW_PLACEHOLDER=ON` when configuring, or `cpack -D CPACK_PARVEX_ALLOW_PLACEHOLDER=ON`).
if(CPACK_PARVEX_PLACEHOLDERS AND NOT CPACK_PARVEX_ALLOW_PLACEHOLDER)
  list(JOIN CPACK_PARVEX_PLACEHOLDERS "\n  " placeholders)
  message(FATAL_ERROR "This build is for the built-in example hosts:\n  ${placeholders}\n"
          "Configure it for your own (-DPARVEX_PORTAL_BASE_URL=https://YOUR-PORTAL/Parv/ "
          "-DPARVEX_TIME_SERVICE_URL=https://YOUR-TIME-SERVICE/api/timezone/Asia/Bangkok, see "
          "docs/operators.md), or ask for the example's package by name with "
          "-DPARVEX_ALLOW_PLACEHOLDER=ON (a demo, a test).")
endif()
