#!/usr/bin/env bash
# programa_osorik_proba.sh FIXTURE: programa_osorik.sh's own cases, over a
# GoogleTest program with a passing, a skipped, a disabled and a
# failing-on-demand test (ez_ibiliak_test.cpp). Its tests that did not run
# are named, and skip the whole outside CI and fail it under CI; a failed
# test fails it, named by the program; a run of the passing test alone
# passes.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
osorik=$hemen/programa_osorik.sh
programa=${1:?usage: programa_osorik_proba.sh FIXTURE}
lana=$(mktemp -d)
trap 'rm -rf "$lana"' EXIT
txarra=0

# kasua NAME EXPECTED_STATUS EXPECTED_TEXT ENV... -- ARG...: runs the
# fixture through programa_osorik.sh with ENV set (and CI unset unless ENV
# sets it).
kasua() {
  local izena=$1 espero=$2 testua=$3 ingurunea=() irteera egoera=0
  shift 3
  while [ "$1" != -- ]; do ingurunea+=("$1"); shift; done
  shift
  irteera=$(env -u CI "${ingurunea[@]}" "$osorik" "$lana/$izena.xml" -- "$programa" "$@" 2>&1) || egoera=$?
  if [ "$egoera" -ne "$espero" ] || ! grep -qF -- "$testua" <<<"$irteera"; then
    echo "FAIL: $izena: status $egoera, expected $espero with '$testua'; it wrote:"
    echo "$irteera" | tail -n 20
    txarra=1
  else
    echo "ok: $izena"
  fi
}

ez_ibiliak="tests that did not run: EzIbiliak.Saltatua (skipped), EzIbiliak.DISABLED_Itzalia (suppressed)"
kasua kanpoan 77 "SKIP: $ez_ibiliak" --
kasua ci_pean 1 "FAIL: under CI nothing may skip, and this would: $ez_ibiliak" CI=true --
kasua huts_egin 1 "[  FAILED  ] EzIbiliak.HutsEgiteko" ZERRENDA_HUTS_EGIN=1 --
kasua bakarra 0 "[  PASSED  ] 1 test" CI=true -- --gtest_filter=EzIbiliak.Ibilia
exit "$txarra"
