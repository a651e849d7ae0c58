#!/usr/bin/env bash
# lintian on the package: no error and no warning, and every info or overridden tag it shows is one
# that the operators' guide explains (a tag it does not name fails, so a new one gets looked at).
set -euo pipefail
deb=$1 guide=$2
# Overridden tags are judged here, by the guide, not by lintian (which would count them as
# what they would be without the override).
out=$(lintian --display-info --show-overrides --fail-on none "$deb" 2>&1)
echo "$out"
status=0
grep -q '^[EW]: ' <<<"$out" && { echo "lintian: errors or warnings (above)"; status=1; }
for tag in $(sed -n 's/^[IO]: [^ ]*: \([^ ]*\).*/\1/p' <<<"$out" | sort -u); do
  grep -q -- "\`$tag\`" "$guide" || { echo "tag $tag is not explained in $guide"; status=1; }
done
exit $status
