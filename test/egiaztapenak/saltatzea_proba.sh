#!/usr/bin/env bash
# saltatzea_proba.sh: what status 77 is, as ezarpenak/saltatzea.cmake
# decides it for every CTest tree of the project: a skip outside CI, a
# failure under it, by each value of CI that CI services set and those
# that say no. Over a tree written for CTest at run time (as the package
# row's steps and the matrix's rows are), and over a project configured
# here (as the presets' tests are), whose GoogleTest programs are told the
# same by ZERRENDA_CI.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
modulua=$(realpath "$hemen/../../ezarpenak/saltatzea.cmake")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
proba_hasi

mkdir "$lana/zuhaitza" "$lana/proiektua"
# The module's path is data for CMake: a bracket argument, as deb.sh
# writes its paths.
cat >"$lana/zuhaitza/CTestTestfile.cmake" <<EOF
include([==[$modulua]==])
add_test(ezin sh -c "echo 'SKIP: no widget'; exit 77")
zerrenda_saltatzea(ezin)
EOF
cat >"$lana/proiektua/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(saltatzea C)
include([==[$modulua]==])
enable_testing()
add_test(NAME ezin COMMAND sh -c "echo 'SKIP: no widget'; exit 77")
zerrenda_saltatzea(ezin)
add_library(probak STATIC probak.c)
zerrenda_ci_definizioa(probak)
get_target_property(definizioak probak COMPILE_DEFINITIONS)
file(WRITE "\${CMAKE_BINARY_DIR}/definizioak" "\${definizioak}")
EOF
: >"$lana/proiektua/probak.c"

# ctest_egoera CI TREE: CTest's status over TREE, with CI set to CI ("-":
# unset); its output in $lana/ctest.out.
ctest_egoera() {
  local ingurunea=(env -u CI)
  [ "$1" = - ] || ingurunea=(env "CI=$1")
  "${ingurunea[@]}" ctest --test-dir "$2" >"$lana/ctest.out" 2>&1 || return $?
}

# CI|CI'S: each value, and whether it is CI.
while IFS='|' read -r ci ci_da; do
  egoera=0
  ctest_egoera "$ci" "$lana/zuhaitza" || egoera=$?
  if [ "$ci_da" = bai ]; then espero=8 zer=Failed; else espero=0 zer=Skipped; fi
  if [ "$egoera" -ne "$espero" ] || ! grep -qE "ezin \.+\**$zer" "$lana/ctest.out"; then
    huts "CI='$ci': CTest ended $egoera, not $espero with the test $zer:"$'\n'"$(cat "$lana/ctest.out")"
  else
    echo "ok: CI='$ci': status 77 is ${zer,,}"
  fi
done <<'KASUAK'
-|ez
|ez
true|bai
TRUE|bai
True|bai
1|bai
yes|bai
false|ez
0|ez
no|ez
KASUAK

# Configured under CI and outside it: the same, decided at configure time
# (a run under the other value changes nothing), and ZERRENDA_CI for the
# programs.
for ci in - true; do
  rm -rf "$lana/eraikuntza"
  ingurunea=(env -u CI)
  [ "$ci" = - ] || ingurunea=(env "CI=$ci")
  if ! "${ingurunea[@]}" cmake -S "$lana/proiektua" -B "$lana/eraikuntza" >"$lana/cmake.out" 2>&1; then
    huts "the project does not configure with CI='$ci':"$'\n'"$(cat "$lana/cmake.out")"
    continue
  fi
  if [ "$ci" = - ]; then
    espero=0 beste=true definizioa=ZERRENDA_CI=0
  else
    espero=8 beste=- definizioa=ZERRENDA_CI=1
  fi
  for orain in "$ci" "$beste"; do
    egoera=0
    ctest_egoera "$orain" "$lana/eraikuntza" || egoera=$?
    [ "$egoera" -eq "$espero" ] ||
      huts "configured with CI='$ci', run with CI='$orain': CTest ended $egoera, not $espero:"$'\n'"$(cat "$lana/ctest.out")"
  done
  [ "$(cat "$lana/eraikuntza/definizioak")" = "$definizioa" ] ||
    huts "configured with CI='$ci', the programs get $(cat "$lana/eraikuntza/definizioak"), not $definizioa"
done

hutsik_ez || exit 1
echo "saltatzea.cmake: status 77 is a skip outside CI and a failure under it, at CTest's run and at configure time"
