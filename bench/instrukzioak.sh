#!/usr/bin/env bash
# instrukzioak.sh [-i] COMMAND...: user-space instructions of one run of
# COMMAND (its stdout discarded), counted by callgrind. With -i, valgrind
# itself starts with an empty environment. The count repeats exactly for the
# same binary, arguments, working folder and environment.
set -euo pipefail
ingurunea=()
if [ "${1:-}" = -i ]; then
  ingurunea=(env -i)
  shift
fi
egunkaria=$(mktemp)
trap 'rm -f "$egunkaria"' EXIT
"${ingurunea[@]}" valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file="$egunkaria" "$@" \
  >/dev/null || true
sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$egunkaria"
