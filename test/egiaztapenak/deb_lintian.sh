#!/usr/bin/env bash
# deb_lintian.sh SOURCE_DIR OUT_DIR: lintian over the first build's .changes
# (from deb_eraikuntza.sh) and the source tree. No error or warning may be
# left; every tag shown, with the informational and pedantic ones, is
# printed. An override that no longer matches a tag fails, and so does one
# without a comment line above it giving its reason.
set -euo pipefail
iturburua=$1
irteera=$(realpath "$2")
changes=$irteera/a/erakutsi-zerrenda_1.0.0_$(dpkg --print-architecture).changes
[ -f "$changes" ] || { echo "FAIL: no $changes: deb_eraikuntza did not build it"; exit 1; }

shopt -s nullglob
for f in "$iturburua"/debian/*lintian-overrides "$iturburua"/debian/source/*lintian-overrides; do
  if ! awk '/^[[:space:]]*$/ {aurrekoa = ""; next}
    /^#/ {aurrekoa = "#"; next}
    aurrekoa != "#" {print FILENAME ":" FNR ": no comment line above: " $0; txarra = 1}
    {aurrekoa = $0}
    END {exit txarra}' "$f"; then
    echo "FAIL: each override needs its reason on the comment line above it"
    exit 1
  fi
done

koti=$(mktemp -d "$irteera/lintian.XXXXXX")
trap 'rm -rf "$koti"' EXIT
egoera=0
emaitza=$(HOME=$koti TMPDIR=$koti XDG_CONFIG_HOME=$koti XDG_CACHE_HOME=$koti \
  lintian -I --pedantic --fail-on error,warning "$changes" 2>&1) || egoera=$?
echo "$emaitza"
if [ "$egoera" -ne 0 ]; then
  echo "FAIL: lintian found errors or warnings (status $egoera)"
  exit 1
fi
if grep -q 'unused-override\|mismatched-override' <<<"$emaitza"; then
  echo "FAIL: an override no longer matches what lintian finds"
  exit 1
fi
echo "lintian: no error or warning in $(basename "$changes")"
