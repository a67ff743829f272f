#!/usr/bin/env bash
# iturburu_kopia.sh SOURCE_DIR DEST: copies the project's files, as
# argitalpena/fitxategiak.sh defines them, into DEST (made anew), debian/
# included.
set -euo pipefail
iturburua=$1
helburua=$2
rm -rf "$helburua"
# Listed before DEST is made, so that a DEST inside the sources is not in
# its own list.
zerrenda=$("$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../argitalpena/fitxategiak.sh" "$iturburua" | tr '\0' '\n')
mkdir -p "$helburua"
tr '\n' '\0' <<<"$zerrenda" | tar -c -C "$iturburua" --null --no-recursion -T - | tar -x -C "$helburua"
[ -f "$helburua/debian/changelog" ] || { echo "FAIL: no debian/changelog in the copy of $iturburua"; exit 1; }
