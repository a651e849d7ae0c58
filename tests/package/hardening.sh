#!/usr/bin/env bash
# hardening-check on both ELF files the package ships, as the package ships them (stripped).
# Three of its checks are judged here rather than by it:
# - branch protection, an AArch64 mark (BTI and pointer authentication) that Debian 13's
#   hardening-check reports on every architecture: it is skipped where the tool has the option
#   to skip it (Debian 12's has neither the check nor the option, and refuses the option).
# - control-flow integrity, on neither: Debian 12's C start files (crt1.o, crti.o in libc6-dev)
#   carry no IBT/SHSTK marks, so the linker leaves them off every program built there, Debian's
#   own included; only forcing the marks onto code that lacks them would pass it.
# - fortified functions, on the engine library: its only libc calls that fortifying could cover
#   are memcpy and memmove, from std::vector growing into storage it has just allocated, whose
#   size the compiler cannot see, so none of them becomes a checked call. It is built with
#   _FORTIFY_SOURCE like the client; what is checked instead is that no other such call appears.
set -euo pipefail
deb=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
lib=$tree/usr/lib/parvex
for file in "$lib/parvex" "$lib/libparvex-engine.so"; do
  [ "$(head -c4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || { echo "$file: no ELF file"; exit 1; }
done
# The plug-ins an operator ships (PARVEX_PLUGINS) are their makers' files as they are, not built
# here: they are not judged.
others=$(find "$tree" -type f -not -path "$lib/plugins/*.dll" \
              -exec sh -c 'head -c4 "$1" | grep -q "ELF"' _ {} \; -print |
         grep -v -x -e "$lib/parvex" -e "$lib/libparvex-engine.so" || true)
[ -z "$others" ] || { echo "ELF files the check does not know: $others"; exit 1; }

skip=(--nocfprotection)
arch=$(dpkg --print-architecture)
usage=$(hardening-check --help 2>&1 || true)   # its --help exits non-zero
if [ "$arch" != arm64 ] && grep -q -- '--nobranchprotection' <<<"$usage"; then
  skip+=(--nobranchprotection)
fi
hardening-check "${skip[@]}" "$lib/parvex"
hardening-check "${skip[@]}" --nofortify "$lib/libparvex-engine.so"
fortifiable=$(hardening-check --find-libc-functions "$lib/libparvex-engine.so" |
              sed -n "s/^ *'\([^']*\)' => 1,\?$/\1/p" | sort -u)
called=$(nm -D --undefined-only "$lib/libparvex-engine.so" | sed -n 's/^ *U \([^@]*\)@.*/\1/p' | sort -u)
unchecked=$(comm -12 <(echo "$fortifiable") <(echo "$called") | grep -v -x -e memcpy -e memmove || true)
[ -z "$unchecked" ] || { echo "libparvex-engine.so calls unfortified: $unchecked"; exit 1; }
echo "libparvex-engine.so: its fortifiable calls are memcpy and memmove only"
