#!/usr/bin/env bash
# programa_osorik.sh XML -- COMMAND...: runs a GoogleTest program whole, as
# one test (under an emulator each start costs a second, so a cross build
# starts each test program once, not once a test). The program names each
# failed test itself, and its status is the result. A test that did not
# run (one skipped, one renamed DISABLED_) would pass unseen inside a
# program that passes: they are read from the report it writes to XML, and
# named; outside CI the whole is then skipped, under CI failed (saltatu).
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
xml=${1:?usage: programa_osorik.sh XML -- COMMAND...}
[ "${2:-}" = -- ] || { echo "usage: programa_osorik.sh XML -- COMMAND..." >&2; exit 2; }
shift 2
rm -f "$xml"
"$@" "--gtest_output=xml:$xml"
[ -s "$xml" ] || { echo "FAIL: $1 wrote no report to $xml"; exit 1; }
# GoogleTest's report: result="skipped" for a skipped test, "suppressed"
# for a disabled one.
ez_ibiliak=$(sed -n 's/.*<testcase name="\([^"]*\)".* result="\(skipped\|suppressed\)".* classname="\([^"]*\)".*/\3.\1 (\2)/p' "$xml" |
  paste -sd, - | sed 's/,/, /g')
[ -z "$ez_ibiliak" ] || saltatu "tests that did not run: $ez_ibiliak"
