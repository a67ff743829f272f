#!/usr/bin/env bash
# instrukzioak.sh COMMAND...: user-space instructions of one run of COMMAND
# (its stdout discarded), counted by callgrind. The count repeats exactly
# for the same binary, arguments and environment.
set -euo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file="$log" "$@" >/dev/null || true
sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$log"
