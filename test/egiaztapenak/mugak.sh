#!/usr/bin/env bash
# mugak.sh CTEST BUILD_DIR ROW: every test of BUILD_DIR's CTest tree that
# has a time limit of its own (TIMEOUT) has one below the limit of the
# matrix's row ROW, which runs this tree (.ci/taula.toml): a test that hangs
# is ended at its own limit, and named, while its row still runs. CTest
# lists the tests and their properties (--show-only=json-v1), and python3's
# JSON parser reads the list.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
erabilera="usage: mugak.sh CTEST BUILD_DIR ROW"
ctest=${1:?$erabilera}
zuhaitza=${2:?$erabilera}
errenkada=${3:?$erabilera}
muga=$(bash "$hemen/../../.ci/taula.sh" limit "$errenkada")
zerrenda=$("$ctest" --test-dir "$zuhaitza" --show-only=json-v1)
# Each test whose TIMEOUT is not below LIMIT: "NAME (TIMEOUT s)", a line each.
luzeegiak=$(python3 -c '
import json, sys
muga = float(sys.argv[1])
for proba in json.loads(sys.stdin.read())["tests"]:
    for ezaugarria in proba.get("properties", []):
        if ezaugarria["name"] == "TIMEOUT" and float(ezaugarria["value"]) >= muga:
            print(proba["name"], "(" + format(float(ezaugarria["value"]), "g"), "s)")
' "$muga" <<<"$zerrenda")
if [ -n "$luzeegiak" ]; then
  echo "FAIL: the row $errenkada's limit is $muga s, and these tests of $zuhaitza may run as long or longer: $(paste -sd, - <<<"$luzeegiak" | sed 's/,/, /g')"
  exit 1
fi
echo "every time limit of $zuhaitza's tests is below the row $errenkada's, $muga s"
