#!/usr/bin/env bash
# memcheck.sh EXE...: valgrind's memcheck over a normal run and a failing one
# (stdout on a full device) of each EXE. Any memory error or leak fails; so
# does an exit status other than the program's own 0 and 1.
set -uo pipefail
bad=0
run() {  # run EXE EXPECTED_STATUS STDOUT_TARGET
  valgrind --quiet --error-exitcode=99 --leak-check=full \
    --errors-for-leak-kinds=definite,indirect,possible "$1" >"$3"
  local status=$?
  if [ "$status" -ne "$2" ]; then
    echo "FAIL: $1: status $status with stdout to $3, expected $2"
    bad=1
  fi
}
for exe in "$@"; do
  run "$exe" 0 /dev/null
  run "$exe" 1 /dev/full
done
exit $bad
