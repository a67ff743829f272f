#!/usr/bin/env bash
# gainidazketak.sh SOURCE_DIR: every lintian override of the package
# (debian/*lintian-overrides, debian/source/*lintian-overrides) has its
# reason on the comment lines right above it: a block of one or more lines
# starting with #, with some text in it, and no blank line between. Each
# override needs a block of its own, so that a second one below the first
# says why too. Each override without one is named, FILE:LINE.
set -euo pipefail
iturburua=${1:?usage: gainidazketak.sh SOURCE_DIR}
shopt -s nullglob
fitxategiak=("$iturburua"/debian/*lintian-overrides "$iturburua"/debian/source/*lintian-overrides)
if [ "${#fitxategiak[@]}" -eq 0 ]; then
  echo "no lintian overrides in $iturburua/debian"
  exit 0
fi
# iruzkina: the lines above are a comment block; arrazoia: it has text.
if ! awk '
  FNR == 1 { iruzkina = 0; arrazoia = 0 }
  /^[[:space:]]*$/ { iruzkina = 0; arrazoia = 0; next }
  /^[[:space:]]*#/ {
    iruzkina = 1
    if ($0 ~ /^[[:space:]]*#+[[:space:]]*[^#[:space:]]/) arrazoia = 1
    next
  }
  {
    if (!iruzkina) { print FILENAME ":" FNR ": no comment line above: " $0; txarra = 1 }
    else if (!arrazoia) { print FILENAME ":" FNR ": the comment above gives no reason: " $0; txarra = 1 }
    n++
    iruzkina = 0; arrazoia = 0
  }
  END { if (!txarra) print "lintian overrides: " n + 0 ", each with its reason above it"; exit txarra }' "${fitxategiak[@]}"; then
  echo "FAIL: each lintian override needs its reason on the comment lines above it"
  exit 1
fi
