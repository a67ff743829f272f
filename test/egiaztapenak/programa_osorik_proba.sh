#!/usr/bin/env bash
# programa_osorik_proba.sh FIXTURE: programa_osorik.sh's own cases, over a
# GoogleTest program with a passing, a skipped, a disabled and a
# failing-on-demand test (ez_ibiliak_test.cpp). Its tests that did not run
# are named, and skip the whole (status 77: under CI, a failure); a failed
# test fails it, named by the program; a run of the passing test alone
# passes. And reports as another GoogleTest may write them (attributes in
# another order, names with escaped characters), each given by a program
# that writes the report alone: what did not run is named however the
# report orders it, and a report that cannot be read fails.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
osorik=$hemen/programa_osorik.sh
programa=${1:?usage: programa_osorik_proba.sh FIXTURE}
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
proba_hasi

# kasua NAME EXPECTED_STATUS EXPECTED_TEXT ENV... -- ARG...: runs the
# program $exekutagarria (the fixture, unless set) through
# programa_osorik.sh with ENV set.
exekutagarria=$programa
kasua() {
  local izena=$1 espero=$2 testua=$3 ingurunea=() irteera egoera=0
  shift 3
  while [ "$1" != -- ]; do ingurunea+=("$1"); shift; done
  shift
  irteera=$(env "${ingurunea[@]}" "$osorik" "$lana/$izena.xml" -- "$exekutagarria" "$@" 2>&1) || egoera=$?
  if [ "$egoera" -ne "$espero" ] || ! grep -qF -- "$testua" <<<"$irteera"; then
    huts "$izena: status $egoera, expected $espero with '$testua'; it wrote:"
    echo "$irteera" | tail -n 20
  else
    echo "ok: $izena"
  fi
}

ez_ibiliak="tests that did not run: EzIbiliak.DISABLED_Itzalia (suppressed), EzIbiliak.Saltatua (skipped)"
kasua kanpoan 77 "SKIP: $ez_ibiliak" --
kasua huts_egin 1 "[  FAILED  ] EzIbiliak.HutsEgiteko" ZERRENDA_HUTS_EGIN=1 --
kasua bakarra 0 "[  PASSED  ] 1 test" -- --gtest_filter=EzIbiliak.Ibilia

# idazlea: a "program" that passes and writes the report ZERRENDA_TXOSTENA
# where it is asked to (its last argument, --gtest_output=xml:PATH).
idazlea=$lana/idazlea.sh
# shellcheck disable=SC2016 # expanded by the script written
printf '%s\n' '#!/bin/sh' 'for a; do :; done' 'cp "$ZERRENDA_TXOSTENA" "${a#--gtest_output=xml:}"' >"$idazlea"
chmod +x "$idazlea"
# Each case: NAME|EXPECTED_STATUS|EXPECTED_TEXT|the report's test cases.
while IFS='|' read -r izena espero testua kasuak; do
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<testsuites name="AllTests">\n<testsuite name="S">\n%b\n</testsuite>\n</testsuites>\n' \
    "$kasuak" >"$lana/$izena.txostena"
  ZERRENDA_TXOSTENA=$lana/$izena.txostena
  export ZERRENDA_TXOSTENA
  exekutagarria=$idazlea kasua "$izena" "$espero" "$testua" --
done <<'EOF2'
ordena_saltatua|77|SKIP: tests that did not run: S.B (skipped)|<testcase classname="S" result="completed" status="run" name="A"/>\n<testcase classname="S" time="0" result="skipped" name="B" status="run"><skipped message="m"/></testcase>
ordena_itzalia|77|SKIP: tests that did not run: S.DISABLED_C (suppressed)|<testcase result="suppressed" classname="S" status="notrun" name="DISABLED_C"/>
ihesak|77|SKIP: tests that did not run: S.a "b" & c (skipped)|<testcase result="skipped" status="run" name="a &quot;b&quot; &amp; c" classname="S"/>
denak_ibiliak|0||<testcase result="completed" time="0" classname="S" status="run" name="A"/>\n<testcase status="run" name="B" classname="S" result="completed"/>
hondatua|1|/hondatua.xml cannot be read|<testcase name="A" classname="S
EOF2
hutsik_ez
