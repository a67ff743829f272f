#!/usr/bin/env bash
# memcheck.sh EXE: valgrind's memcheck over a normal run and a failing one
# (stdout on a full device). Any memory error or leak fails; so does an exit
# status other than the program's own 0 and 1.
set -uo pipefail
exe=$1
bad=0
run() {  # run EXPECTED_STATUS STDOUT_TARGET
  valgrind --quiet --error-exitcode=99 --leak-check=full \
    --errors-for-leak-kinds=definite,indirect,possible "$exe" >"$2"
  local status=$?
  if [ "$status" -ne "$1" ]; then
    echo "FAIL: status $status with stdout to $2, expected $1"
    bad=1
  fi
}
run 0 /dev/null
run 1 /dev/full
exit $bad
