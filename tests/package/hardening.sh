#!/usr/bin/env bash
# hardening-check on every ELF file the package ships, as the package ships it (stripped).
set -euo pipefail
deb=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
count=0
while IFS= read -r -d '' file; do
  [ "$(head -c4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
  hardening-check "$file"   # fails on any check that does not pass
  count=$((count + 1))
done < <(find "$tree" -type f -print0)
[ "$count" -eq 2 ] || { echo "expected 2 ELF files (client and engine library), found $count"; exit 1; }
