#!/usr/bin/env bash
# programa_osorik.sh XML -- COMMAND...: runs a GoogleTest program whole, as
# one test (under an emulator each start costs a second, so a cross build
# starts each test program once, not once a test). The program names each
# failed test itself, and its status is the result. A test that did not
# run (one skipped, one renamed DISABLED_) would pass unseen inside a
# program that passes: they are read from the report it writes to XML, and
# named, and the whole is then skipped (saltatu; under CI, failed). CTest
# sees one test there, and the program's own report alone its cases.
# The report is read by the one reader of test reports,
# .ci/junit_irakurlea.py, with python3's XML parser.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
xml=${1:?usage: programa_osorik.sh XML -- COMMAND...}
[ "${2:-}" = -- ] || { echo "usage: programa_osorik.sh XML -- COMMAND..." >&2; exit 2; }
shift 2
irakurlea=$hemen/../../.ci/junit_irakurlea.py
# Without its reader, a skipped test would pass unseen: skipped.
command -v python3 >/dev/null 2>&1 || saltatu "python3, which reads $1's report, is not installed"
rm -f "$xml"
"$@" "--gtest_output=xml:$xml"
[ -s "$xml" ] || { echo "FAIL: $1 wrote no report to $xml"; exit 1; }
# The tests that did not run (GoogleTest's "skipped" and "suppressed").
ez_ibiliak=$(python3 "$irakurlea" ez_ibiliak "$xml") || { echo "FAIL: $1's report $xml cannot be read"; exit 1; }
[ -z "$ez_ibiliak" ] || saltatu "tests that did not run: $ez_ibiliak"
