#!/usr/bin/env bash
# Configuring with a setting nothing declares (a misspelling of PARVEX_PORTAL_BASE_URL) stops
# and names the settings there are; put right, the same build directory configures.
set -euo pipefail
sources=$1
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
if report=$(cmake -S "$sources" -B "$build" -DBUILD_TESTING=OFF -DPARVEX_BENCH=OFF \
              -DPARVEX_PORTAL_URL=https://games.example.com/Parv/ 2>&1); then
  echo "FAIL: configured with PARVEX_PORTAL_URL"; exit 1
fi
grep -q 'No such setting: PARVEX_PORTAL_URL' <<<"$report" &&
  grep -q '^ *PARVEX_PORTAL_BASE_URL$' <<<"$report" || { echo "$report"; echo "FAIL: the message"; exit 1; }
echo "refused, naming the settings"
cmake -S "$sources" -B "$build" -DBUILD_TESTING=OFF -DPARVEX_BENCH=OFF \
      -DPARVEX_PORTAL_BASE_URL=https://games.example.com/Parv/ >/dev/null
grep -q '^PARVEX_PORTAL_BASE_URL:STRING=https://games.example.com/Parv/$' "$build/CMakeCache.txt"
echo "put right, configured"
