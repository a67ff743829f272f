#!/usr/bin/env bash
# instrukzio_muga.sh PROGRAM FLOOR: fails when PROGRAM costs more than
# BUDGET user-space instructions beyond FLOOR, the bare write calls.
#
# Both run in an empty environment. The C library's start-up reads every
# environment variable (some 570 instructions each, in both programs alike),
# so only a fixed environment gives counts that repeat on every machine; the
# difference between the two does not depend on it.
set -euo pipefail
here=$(dirname "$0")
budget=${BUDGET:-7500}
program=$(env -i "$here/instrukzioak.sh" "$1")
floor=$(env -i "$here/instrukzioak.sh" "$2")
excess=$((program - floor))
echo "program $program, floor $floor, excess $excess (budget $budget) in an empty environment"
if [ "$excess" -gt "$budget" ]; then
  echo "FAIL: the program costs $excess instructions beyond the floor, over the budget of $budget"
  exit 1
fi
