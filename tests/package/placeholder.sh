#!/usr/bin/env bash
# cpack on a build for the built-in example hosts makes no package unless asked for by name; a
# build for an operator's own hosts is packed without asking.
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The example hosts, as the operators' guide names them.
placeholders=$(grep -E '^PARVEX_(PORTAL_BASE_URL|TIME_SERVICE_URL):STRING=https://(portal\.parvex\.example|worldtimeapi\.org)[:/]' \
               "$build/CMakeCache.txt" || true)
status=0
report=$(cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" -D CPACK_PARVEX_ALLOW_PLACEHOLDER=OFF 2>&1) || status=$?
debs=$(find "$out" -maxdepth 1 -name '*.deb')
if [ -n "$placeholders" ]; then
  echo "the build is for the example hosts: $placeholders"
  [ "$status" -ne 0 ] && [ -z "$debs" ] || { echo "$report"; echo "FAIL: it was packed"; exit 1; }
  grep -q -- '-DPARVEX_ALLOW_PLACEHOLDER=ON' <<<"$report" &&
    grep -q -- '-DPARVEX_PORTAL_BASE_URL=' <<<"$report" ||
    { echo "$report"; echo "FAIL: the refusal does not say what to do"; exit 1; }
  echo "refused, saying what to do"
else
  [ "$status" -eq 0 ] && [ -n "$debs" ] || { echo "$report"; echo "FAIL: a branded build was refused"; exit 1; }
  echo "a branded build, packed without asking"
fi
