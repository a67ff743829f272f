#!/usr/bin/env bash
# memcheck.sh EXE...: valgrind's memcheck over a normal run and a failing one
# (stdout on a full device) of each EXE. Any memory error or leak fails; so
# does an exit status other than the program's own 0 and 1.
set -uo pipefail
txarra=0
exekutatu() {  # exekutatu EXE EXPECTED_STATUS STDOUT_TARGET
  valgrind --quiet --error-exitcode=99 --leak-check=full \
    --errors-for-leak-kinds=definite,indirect,possible "$1" >"$3"
  local egoera=$?
  if [ "$egoera" -ne "$2" ]; then
    echo "FAIL: $1: status $egoera with stdout to $3, expected $2"
    txarra=1
  fi
}
for programa in "$@"; do
  exekutatu "$programa" 0 /dev/null
  exekutatu "$programa" 1 /dev/full
done
exit $txarra
