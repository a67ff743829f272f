#!/usr/bin/env bash
# desgaituak.sh CMAKE CTEST BUILD_DIR: the tests of BUILD_DIR's CTest tree that
# are disabled (the DISABLED property: a GoogleTest case named DISABLED_,
# as gtest_discover_tests gives it, or a test given the property), as CTest
# itself lists them (CTEST --show-only=json-v1). CTest runs none of them and
# counts them neither passed nor failed. Each is named, and the check is
# then skipped (saltatu; under CI, failed), as any test that does not run. Needs only cmake and ctest (CMAKE reads CTest's JSON) and bash.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
erabilera="usage: desgaituak.sh CMAKE CTEST BUILD_DIR"
cmake_programa=${1:?$erabilera}
ctest=${2:?$erabilera}
zuhaitza=${3:?$erabilera}
lana=$(mktemp -d)
trap 'rm -rf "$lana"' EXIT

if ! "$ctest" --test-dir "$zuhaitza" --show-only=json-v1 >"$lana/probak.json" 2>"$lana/ctest.err"; then
  huts_egin "$ctest could not list the tests of $zuhaitza" "$lana/ctest.err"
fi
# desgaituak.cmake reads the JSON: the disabled tests' names into IZENAK,
# one a line, and into KOPURUA how many tests there are in all.
if ! "$cmake_programa" -D "JSON=$lana/probak.json" -D "IZENAK=$lana/desgaituak" -D "KOPURUA=$lana/kopurua" \
  -P "$hemen/desgaituak.cmake" >"$lana/cmake.err" 2>&1; then
  huts_egin "cmake could not read CTest's list of the tests of $zuhaitza" "$lana/cmake.err"
fi
kopurua=$(cat "$lana/kopurua")
# This check is itself one of BUILD_DIR's tests: a list without any is of
# another folder.
[ "$kopurua" -gt 0 ] || { echo "FAIL: CTest finds no test in $zuhaitza"; exit 1; }
if [ -s "$lana/desgaituak" ]; then
  saltatu "$(wc -l <"$lana/desgaituak") of the $kopurua tests of $zuhaitza are disabled, and never run: $(paste -sd, "$lana/desgaituak" | sed 's/,/, /g')"
fi
echo "$kopurua tests in $zuhaitza, none of them disabled"
