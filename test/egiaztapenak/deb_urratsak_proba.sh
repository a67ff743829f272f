#!/usr/bin/env bash
# deb_urratsak_proba.sh: the package row's steps (.ci/errenkadak/deb/
# urratsak.cmake) as CTest reads them, for a table of two architectures:
# every step has its time limit; every fixture a step needs is made by
# another step (CTest runs a step whose fixture no step makes as if it
# needed nothing, before what it reads is there); the first architecture's
# one cross build is the one with its tests, the other's the nocheck one;
# and the native builds come before the checks over them. Needs ctest and
# cmake, as the row does; nothing is built.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
erroa=$(realpath "$hemen/../..")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
proba_hasi

cat >"$lana/CTestTestfile.cmake" <<EOF
set(zerrenda_iturburua [==[$erroa]==])
set(zerrenda_urratsak [==[$erroa/.ci/errenkadak/deb]==])
set(zerrenda_paketeak [==[$lana/paketeak]==])
set(zerrenda_aldi [==[$lana/aldi]==])
set(zerrenda_lanak 2)
set(zerrenda_arkitekturak "arm64:qemu-aarch64-static;armel:qemu-arm-static")
set(zerrenda_probekin "arm64:qemu-aarch64-static")
include([==[$erroa/.ci/errenkadak/deb/urratsak.cmake]==])
EOF
ctest --test-dir "$lana" --show-only=json-v1 >"$lana/urratsak.json"

# Each step a line: NAME TIMEOUT REQUIRED SETUP, the lists ","-joined.
cat >"$lana/irakurri.cmake" <<'EOF'
file(READ "${JSON}" json)
string(JSON kopurua LENGTH "${json}" tests)
math(EXPR azkena "${kopurua} - 1")
set(lerroak "")
foreach(i RANGE ${azkena})
  string(JSON izena GET "${json}" tests ${i} name)
  set(muga -)
  set(behar -)
  set(egin -)
  string(JSON ezaugarriak ERROR_VARIABLE ezer GET "${json}" tests ${i} properties)
  if(NOT ezer)
    string(JSON n LENGTH "${ezaugarriak}")
    math(EXPR n "${n} - 1")
    foreach(j RANGE ${n})
      string(JSON e GET "${ezaugarriak}" ${j} name)
      string(JSON b GET "${ezaugarriak}" ${j} value)
      # A list comes as its JSON text, [ "a", "b" ]: it is written a,b.
      string(REGEX REPLACE "[][\" ]" "" b "${b}")
      if(e STREQUAL "TIMEOUT")
        set(muga "${b}")
      elseif(e STREQUAL "FIXTURES_REQUIRED")
        set(behar "${b}")
      elseif(e STREQUAL "FIXTURES_SETUP")
        set(egin "${b}")
      endif()
    endforeach()
  endif()
  string(APPEND lerroak "${izena} ${muga} ${behar} ${egin}\n")
endforeach()
file(WRITE "${IRTEERA}" "${lerroak}")
EOF
cmake -D "JSON=$lana/urratsak.json" -D "IRTEERA=$lana/urratsak.txt" -P "$lana/irakurri.cmake"
egindakoak=$(awk '$4 != "-" {n = split($4, f, ","); for (i = 1; i <= n; i++) print f[i]}' \
  "$lana/urratsak.txt" | sort -u)
while read -r izena muga behar _; do
  [ "$muga" != - ] || huts "the step $izena has no time limit"
  [ "$behar" != - ] || continue
  for f in ${behar//,/ }; do
    grep -qx "$f" <<<"$egindakoak" || huts "the step $izena needs '$f', which no step makes"
  done
done <"$lana/urratsak.txt"
# The longest chain of steps, each waiting for the fixtures it needs, at
# each one's limit, ends a minute before the row's limit, when the steps'
# CTest stops (geldialdia): a step that hangs is named, not the row.
muga=$(bash "$erroa/.ci/taula.sh" limit deb)
katea=$(awk '
  { muga[$1] = $2; behar[$1] = $3; n = split($4, f, ","); for (i = 1; i <= n; i++) egilea[f[i]] = $1 }
  function luzera(izena,    f, n, i, l, gehiena) {
    if (izena in ezagunak) return ezagunak[izena]
    gehiena = 0
    if (behar[izena] != "-") {
      n = split(behar[izena], f, ",")
      for (i = 1; i <= n; i++) { l = luzera(egilea[f[i]]); if (l > gehiena) gehiena = l }
    }
    return ezagunak[izena] = gehiena + muga[izena]
  }
  END { for (izena in muga) { l = luzera(izena); if (l > gehiena) { gehiena = l; zein = izena } } print gehiena, zein }
' "$lana/urratsak.txt")
[ "${katea%% *}" -le $((muga - 60)) ] ||
  huts "the longest chain of steps, to ${katea#* }, may take ${katea%% *} s, beyond the row's limit of $muga s less a minute"
for izena in iturria buildd_erroa proba_erroa natiboa nocheck gurutzatua_probekin_arm64 gurutzatua_armel \
  eraikuntza kostua stdbuf reprotest pts_gabe; do
  grep -q "^$izena " "$lana/urratsak.txt" || huts "no step $izena"
done
! grep -q "^gurutzatua_arm64 " "$lana/urratsak.txt" ||
  huts "arm64 is cross-built twice: its build with the tests stands for its nocheck one"
grep -q '^eraikuntza .*natiboa.*nocheck\|^eraikuntza .*nocheck.*natiboa' "$lana/urratsak.txt" ||
  huts "the checks over the native builds do not wait for both"
if ! hutsik_ez; then
  cat "$lana/urratsak.txt"
  exit 1
fi
echo "the package row's $(wc -l <"$lana/urratsak.txt") steps: each with its limit, each fixture made by a step"
