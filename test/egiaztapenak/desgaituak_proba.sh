#!/usr/bin/env bash
# desgaituak_proba.sh FIXTURE: desgaituak.sh's own cases, over small CTest
# trees made here, in a temporary folder, out of the build's own tree (whose
# check would otherwise find their disabled tests): a disabled test, in the
# tree or in a folder below it, is named and skips the check (status 77,
# a failure under CI); a tree with none passes, a property set false
# included; a folder with no test fails. FIXTURE is a GoogleTest program
# with a DISABLED_ case (ez_ibiliak_test.cpp), which gtest_discover_tests
# makes a disabled CTest test of, in a CMake project configured here.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
desgaituak=$hemen/desgaituak.sh
programa=$(realpath "${1:?usage: desgaituak_proba.sh FIXTURE}")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
proba_hasi

# zuhaitza NAME LINES...: a CTest tree of its own, LINES its CTestTestfile.cmake.
zuhaitza() {
  local izena=$1
  shift
  mkdir -p "$lana/$izena"
  printf '%s\n' "$@" >"$lana/$izena/CTestTestfile.cmake"
}
zuhaitza bat_desgaitua 'add_test(ibilia true)' 'add_test(itzalia true)' \
  'set_tests_properties(itzalia PROPERTIES DISABLED TRUE)' \
  'add_test(gaitua true)' 'set_tests_properties(gaitua PROPERTIES DISABLED FALSE)'
zuhaitza desgaiturik_ez 'add_test(ibilia true)' 'add_test(gaitua true)' \
  'set_tests_properties(gaitua PROPERTIES DISABLED FALSE LABELS DISABLED)'
zuhaitza behean 'add_test(ibilia true)' 'subdirs(azpikoa)'
zuhaitza behean/azpikoa 'add_test([=[itzali "bat"]=] true)' \
  'set_tests_properties([=[itzali "bat"]=] PROPERTIES DISABLED ON)' \
  'add_test(itzali_bi true)' 'set_tests_properties(itzali_bi PROPERTIES DISABLED 1)'
mkdir "$lana/hutsa"
# GoogleTest's DISABLED_ case, as the project's own test programs are
# discovered: named without the prefix, the skipped case not among them.
mkdir "$lana/gtest"
cat >"$lana/gtest/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(desgaituak_gtest NONE)
enable_testing()
include(GoogleTest)
add_executable(ez_ibiliak IMPORTED)
set_target_properties(ez_ibiliak PROPERTIES IMPORTED_LOCATION "${EZ_IBILIAK}")
gtest_discover_tests(ez_ibiliak DISCOVERY_MODE PRE_TEST)
EOF
if ! cmake -S "$lana/gtest" -B "$lana/gtest/eraikuntza" -G Ninja -D "EZ_IBILIAK=$programa" \
  >"$lana/gtest.log" 2>&1; then
  echo "FAIL: the GoogleTest fixture's project did not configure:"
  cat "$lana/gtest.log"
  exit 1
fi

# kasua TREE EXPECTED_STATUS EXPECTED_LINE: desgaituak.sh over TREE ends
# EXPECTED_STATUS and writes EXPECTED_LINE, whole, as its last line.
kasua() {
  local zuhaitz_izena=$1 espero=$2 lerroa=$3 irteera egoera=0
  irteera=$("$desgaituak" cmake ctest "$lana/$zuhaitz_izena" 2>&1) || egoera=$?
  if [ "$egoera" -ne "$espero" ] || [ "$(tail -n 1 <<<"$irteera")" != "$lerroa" ]; then
    huts "$zuhaitz_izena: status $egoera, expected $espero with '$lerroa'; it wrote:"
    echo "$irteera" | tail -n 20
  else
    echo "ok: $zuhaitz_izena: $lerroa"
  fi
}

kasua bat_desgaitua 77 "SKIP: 1 of the 3 tests of $lana/bat_desgaitua are disabled, and never run: itzalia"
kasua desgaiturik_ez 0 "2 tests in $lana/desgaiturik_ez, none of them disabled"
kasua behean 77 "SKIP: 2 of the 3 tests of $lana/behean are disabled, and never run: itzali \"bat\", itzali_bi"
kasua hutsa 1 "FAIL: CTest finds no test in $lana/hutsa"
kasua gtest/eraikuntza 77 "SKIP: 1 of the 4 tests of $lana/gtest/eraikuntza are disabled, and never run: EzIbiliak.Itzalia"
hutsik_ez
