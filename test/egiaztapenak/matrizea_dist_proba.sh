#!/usr/bin/env bash
# matrizea_dist_proba.sh: a fault in the dist row's configure, for real: a
# copy of these sources whose CMakeLists.txt makes one target twice, run
# by its own matrix as its dist row, with the copy's own table and
# command, from a folder whose name holds a space. The row fails, and the
# table's line of it gives CMake's message in CMake's words, not only that
# the dist target failed. Where the row
# cannot run here (a package it needs is missing), SKIP; under CI, failed.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
erroa=$(realpath "$hemen/../..")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
# The matrix of the copy is its own: nothing of one this runs inside.
unset ZERRENDA_MATRIZEA_KARPETA ZERRENDA_TAULA ZERRENDA_BARNEKO_MATRIZEA
lana=$(mktemp -d)
trap 'rm -rf "$lana"' EXIT

# In a folder whose name holds a space, as the log's path in the row's
# "FAIL: ...; the end of LOG:" line then does.
kopia="$lana/a b/iturburua"
"$erroa/.ci/iturburu_kopia.sh" "$erroa" "$kopia"
lerroa_zenbakia=$(($(wc -l <"$kopia/CMakeLists.txt") + 2))
printf 'add_custom_target(zerrenda_bikoitza)\nadd_custom_target(zerrenda_bikoitza)\n' >>"$kopia/CMakeLists.txt"

egoera=0
ZERRENDA_MATRIZEA_KARPETA=$lana/matrizea bash "$kopia/.ci/matrizea" dist >"$lana/matrizea.out" 2>&1 || egoera=$?
lerroa=$(awk '$1 == "dist"' "$lana/matrizea/taula.txt" 2>/dev/null || true)
case $lerroa in
  "dist "*" skipped ("*) saltatu "the dist row cannot run here: ${lerroa#dist }" ;;
esac
espero="failed: the dist target failed in $kopia/build/dist-proba/a: CMake Error at CMakeLists.txt:$lerroa_zenbakia (add_custom_target): add_custom_target cannot create target \"zerrenda_bikoitza\" because another target with the same name already exists."
if [ "$egoera" -ne 1 ] || ! grep -qF -- "$espero" <<<"$lerroa"; then
  echo "FAIL: the matrix ended $egoera, and the dist row's line does not say: $espero; the matrix wrote:"
  tail -n 40 "$lana/matrizea.out"
  exit 1
fi
echo "dist row with a fault in its configure: ${lerroa#dist }"
