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
# 7,500 for the writes and everything before them, and 310 for the close
# of stdout at the end (fclose), measured by removing that one call.
budget=${BUDGET:-7810}
program=$(env -i "$here/instrukzioak.sh" "$1")
floor=$(env -i "$here/instrukzioak.sh" "$2")
excess=$((program - floor))
echo "program $program, floor $floor, excess $excess (budget $budget) in an empty environment"
# For the record, the ratio as a user sees it, in this environment.
here_program=$("$here/instrukzioak.sh" "$1")
here_floor=$("$here/instrukzioak.sh" "$2")
echo "in this environment ($(env | wc -l) variables): program $here_program, floor $here_floor," \
  "ratio $(awk -v p="$here_program" -v f="$here_floor" 'BEGIN {printf "%.3f", p / f}')"
if [ "$excess" -gt "$budget" ]; then
  echo "FAIL: the program costs $excess instructions beyond the floor, over the budget of $budget"
  exit 1
fi
