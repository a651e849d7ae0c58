#!/usr/bin/env bash
# hardening-check on every ELF file the package ships, as the package ships it (stripped).
# Its control-flow check is left out: Debian 12's C start files (crt1.o, crti.o in libc6-dev)
# carry no IBT/SHSTK marks, so the linker leaves them off every program built there, Debian's
# own included; only forcing the marks onto code that lacks them would pass it.
set -euo pipefail
deb=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
count=0
while IFS= read -r -d '' file; do
  [ "$(head -c4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
  hardening-check --nocfprotection "$file"   # fails on any other check that does not pass
  count=$((count + 1))
done < <(find "$tree" -type f -print0)
[ "$count" -eq 2 ] || { echo "expected 2 ELF files (client and engine library), found $count"; exit 1; }
