#!/usr/bin/env bash
# baliabideak_konpilatu_proba.sh: the Windows build's resource compile
# (windows/baliabideak_konpilatu.sh) over a small .rc and the manifest it
# names, kept in folders whose names a shell would split or run: a quote, a
# $, a backquoted command, a backslash, a space. windres itself is given
# by its plain name, as the build gives it, and from the same folder, as a
# toolchain kept there would be: through a link, and through a wrapper that
# says it was run (the windres of that folder, not another on PATH).
# For each folder, the object is made where it was asked for, the same
# bytes as from a plain folder (which holds the manifest and the string),
# nothing in the folder's name is run (its backquoted command would make a
# marker file), and the compile's own folder is gone. A name that windres's
# command line cannot take is refused, in one line, with no object.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
konpilatu=$(realpath "$hemen/../../windows/baliabideak_konpilatu.sh")
windres=x86_64-w64-mingw32-windres
lana=$(mktemp -d)
trap 'rm -rf -- "$lana"' EXIT
huts() { echo "FAIL: $*"; exit 1; }

# The marker that a folder's backquoted command makes, if it is ever run.
export ZERRENDA_MARKA=$lana/exekutatua
manifestua='<assembly manifestVersion="1.0">erakutsi_zerrenda baliabide proba</assembly>'
katea='erakutsi_zerrenda kate proba'

# The wrapper's mark that it was run.
export ZERRENDA_DEITUA=$lana/deitua ZERRENDA_WINDRES
ZERRENDA_WINDRES=$(command -v "$windres")

# iturburuak FOLDER: the .rc and its manifest in FOLDER, a link to windres
# in FOLDER/bin and the wrapper in FOLDER/bilgarria.
iturburuak() {
  mkdir -p "$1/bin" "$1/bilgarria"
  ln -s "$ZERRENDA_WINDRES" "$1/bin/$windres"
  # shellcheck disable=SC2016 # the wrapper's own text
  printf '%s\n' '#!/bin/sh' ': >"$ZERRENDA_DEITUA"' 'exec "$ZERRENDA_WINDRES" "$@"' >"$1/bilgarria/$windres"
  chmod +x "$1/bilgarria/$windres"
  printf '%s\n' '#include <winresrc.h>' \
    'CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST "proba.exe.manifest"' \
    'STRINGTABLE' 'BEGIN' "  1 \"$katea\"" 'END' >"$1/proba.rc"
  printf '%s\n' "$manifestua" >"$1/proba.exe.manifest"
}

# konpilatu FOLDER WINDRES: compiles FOLDER's .rc into FOLDER/proba.o; its
# output is in FOLDER.log.
konpilatu() {
  "$konpilatu" "$2" "$1/proba.rc" "$1/proba.o" "$1/proba.exe.manifest" >"$1.log" 2>&1
}

arrunta=$lana/arrunta
iturburuak "$arrunta"
konpilatu "$arrunta" "$windres" || { cat "$arrunta.log"; huts "the plain folder's resources do not compile"; }
erreferentzia=$arrunta/proba.o
grep -q -F -- "$manifestua" "$erreferentzia" || huts "the object does not hold the manifest"
# A string table is UTF-16: one byte of 0 after each letter (the string
# is letters, _ and spaces, plain in a pattern).
utf16=
for ((i = 0; i < ${#katea}; i++)); do utf16+="${katea:i:1}\\x00"; done
grep -q -a -P -- "$utf16" "$erreferentzia" || huts "the object does not hold the string table's string"

# Each folder's name, under $lana.
karpetak=(
  "it's a \$HOME \`touch \$ZERRENDA_MARKA\` b\\c"
  "a \`touch \$ZERRENDA_MARKA\` b"
  "a \$(touch \$ZERRENDA_MARKA) \$HOME b"
  "a\\b \\\\ c"
  "it's \"a\" b"
)
for izena in "${karpetak[@]}"; do
  karpeta=$lana/$izena
  iturburuak "$karpeta"
  for deia in "$windres" "$karpeta/bin/$windres" "$karpeta/bilgarria/$windres"; do
    rm -f -- "$karpeta/proba.o" "$ZERRENDA_DEITUA"
    egoera=0
    konpilatu "$karpeta" "$deia" || egoera=$?
    [ ! -e "$ZERRENDA_MARKA" ] || huts "[$izena] windres as '$deia': the folder's backquoted command was run"
    [ "$egoera" -eq 0 ] || { cat "$karpeta.log"; huts "[$izena] windres as '$deia': the resources do not compile"; }
    if [ "$deia" = "$karpeta/bilgarria/$windres" ] && [ ! -e "$ZERRENDA_DEITUA" ]; then
      huts "[$izena] windres as '$deia': another windres was run"
    fi
    cmp -s -- "$erreferentzia" "$karpeta/proba.o" ||
      huts "[$izena] windres as '$deia': the object differs from the plain folder's"
    hondarrak=$(find "$karpeta" -mindepth 1 -maxdepth 1 -name 'baliabideak.*')
    [ -z "$hondarrak" ] || huts "[$izena] the compile left its folder: $hondarrak"
  done
done

# A manifest whose own name windres's command line cannot take.
karpeta=$lana/izena
iturburuak "$karpeta"
mv -- "$karpeta/proba.exe.manifest" "$karpeta/proba \$x.manifest"
if "$konpilatu" "$windres" "$karpeta/proba.rc" "$karpeta/proba.o" "$karpeta/proba \$x.manifest" >"$karpeta.log" 2>&1; then
  huts "a manifest named 'proba \$x.manifest' was taken"
fi
if [ "$(wc -l <"$karpeta.log")" -ne 1 ] || ! grep -q -F "the name 'proba \$x.manifest' holds '\$'" "$karpeta.log"; then
  cat "$karpeta.log"
  huts "the refusal does not say, in one line, which name"
fi
[ ! -e "$karpeta/proba.o" ] || huts "a refused compile made an object"

echo "baliabideak_konpilatu.sh: the same object from ${#karpetak[@]} folders that a shell would split or run as from a plain one, nothing run; an unplain name refused"
