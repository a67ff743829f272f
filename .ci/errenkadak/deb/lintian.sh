#!/usr/bin/env bash
# lintian.sh SOURCE_DIR OUT_DIR: lintian, pedantic and with the
# informational tags, over the first build's .changes (from eraikuntza.sh).
# No error or warning may be left; every tag shown is printed. An override
# that no longer matches a tag fails, and so does one without a comment
# line above it giving its reason. HOME and TMPDIR are the caller's.
set -euo pipefail
iturburua=$1
irteera=$(realpath "$2")
hemen=$(dirname "$(realpath "$0")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
paketearen_datuak "$iturburua"
aldaketak=$irteera/a/${paketea}_${bertsioa}_$arkitektura.changes
[ -f "$aldaketak" ] || { echo "FAIL: no $aldaketak: eraikuntza.sh did not build it"; exit 1; }

shopt -s nullglob
for gainidazketak in "$iturburua"/debian/*lintian-overrides "$iturburua"/debian/source/*lintian-overrides; do
  if ! awk '/^[[:space:]]*$/ {aurrekoa = ""; next}
    /^#/ {aurrekoa = "#"; next}
    aurrekoa != "#" {print FILENAME ":" FNR ": no comment line above: " $0; txarra = 1}
    {aurrekoa = $0}
    END {exit txarra}' "$gainidazketak"; then
    echo "FAIL: each override needs its reason on the comment line above it"
    exit 1
  fi
done

egunkaria=$irteera/lintian.log
egoera=0
lintian -I --pedantic --fail-on error,warning "$aldaketak" >"$egunkaria" 2>&1 || egoera=$?
# Run as root, lintian says it would rather not be; that is no finding.
sed 's/running with root privileges is not recommended!//' "$egunkaria"
[ "$egoera" -eq 0 ] || huts_egin "lintian found errors or warnings (status $egoera)" "$egunkaria"
if grep -q 'unused-override\|mismatched-override' "$egunkaria"; then
  huts_egin "an override no longer matches what lintian finds" "$egunkaria"
fi
echo "lintian: no error or warning in $(basename "$aldaketak")"
