#!/usr/bin/env bash
# gainidazketak_proba.sh: gainidazketak.sh's own cases, over small source
# trees made here, each with its debian/ overrides files: overrides each
# with its reason above pass; one with no comment above, one under a blank
# line after its comment, a second one under the first's comment, one
# under a bare "#", and one in debian/source/ fail, each named FILE:LINE;
# a comment at the end of one file does not stand above the first line of
# the next; a tree with no overrides passes.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
gainidazketak=$hemen/gainidazketak.sh
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
proba_hasi

# kasua NAME EXPECTED_STATUS EXPECTED_LINE FILE CONTENT [FILE CONTENT]...:
# a tree NAME whose debian/FILE holds CONTENT; gainidazketak.sh over it
# ends EXPECTED_STATUS and writes EXPECTED_LINE (FILE:LINE standing for
# the file's path in the tree) among its lines.
kasua() {
  local izena=$1 espero=$2 lerroa=$3 zuhaitza=$lana/$1 irteera egoera=0
  shift 3
  mkdir -p "$zuhaitza/debian/source"
  while [ "$#" -gt 0 ]; do
    printf '%s' "$2" >"$zuhaitza/debian/$1"
    shift 2
  done
  irteera=$("$gainidazketak" "$zuhaitza" 2>&1) || egoera=$?
  lerroa=${lerroa//@/$zuhaitza/debian/}
  if [ "$egoera" -ne "$espero" ] || ! grep -qxF -- "$lerroa" <<<"$irteera"; then
    huts "$izena: status $egoera, expected $espero with '$lerroa'; it wrote:"
    echo "$irteera"
  else
    echo "ok: $izena: $lerroa"
  fi
}

ondo='# No ITP bug yet: the sponsor files one.
initial-upload-closes-no-bugs [usr/share/doc/p/changelog.Debian.gz:1]

# Two lines of reason,
# for the second override.
  # indented too
p: no-manual-page [usr/bin/p]
'
kasua ondo 0 "lintian overrides: 2, each with its reason above it" p.lintian-overrides "$ondo"
kasua ondo_iturria 0 "lintian overrides: 3, each with its reason above it" \
  p.lintian-overrides "$ondo" source/lintian-overrides $'# A reason.\nsource-is-missing [x.js]\n'
kasua gainidazketarik_ez 0 "no lintian overrides in $lana/gainidazketarik_ez/debian"
kasua iruzkinik_ez 1 "@p.lintian-overrides:4: no comment line above: p: no-manual-page [usr/bin/p]" \
  p.lintian-overrides $'# A reason.\ninitial-upload-closes-no-bugs\n\np: no-manual-page [usr/bin/p]\n'
kasua lerro_hutsa 1 "@p.lintian-overrides:3: no comment line above: initial-upload-closes-no-bugs" \
  p.lintian-overrides $'# A reason.\n\ninitial-upload-closes-no-bugs\n'
kasua bigarrena 1 "@p.lintian-overrides:3: no comment line above: p: no-manual-page [usr/bin/p]" \
  p.lintian-overrides $'# A reason.\ninitial-upload-closes-no-bugs\np: no-manual-page [usr/bin/p]\n'
kasua arrazoirik_ez 1 "@p.lintian-overrides:3: the comment above gives no reason: initial-upload-closes-no-bugs" \
  p.lintian-overrides $'#\n##  \ninitial-upload-closes-no-bugs\n'
kasua iturria 1 "@source/lintian-overrides:1: no comment line above: source-is-missing [x.js]" \
  p.lintian-overrides "$ondo" source/lintian-overrides $'source-is-missing [x.js]\n'
# The first file's last line is a comment: the second's first override,
# in a file of its own, has none above it.
kasua fitxategi_muga 1 "@q.lintian-overrides:1: no comment line above: q: no-manual-page" \
  p.lintian-overrides $'# A reason.\np: no-manual-page\n# left over\n' q.lintian-overrides $'q: no-manual-page\n'
kasua hutsegite_lerroa 1 "FAIL: each lintian override needs its reason on the comment lines above it" \
  p.lintian-overrides $'initial-upload-closes-no-bugs\n'
hutsik_ez
