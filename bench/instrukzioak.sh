#!/usr/bin/env bash
# instrukzioak.sh [-i] COMMAND...: user-space instructions of one run of
# COMMAND (its stdout discarded), counted by callgrind. With -i, valgrind
# itself starts with an empty environment. The count repeats exactly for the
# same binary, arguments, working folder and environment. A run that fails,
# or that callgrind gives no count for, fails with valgrind's log on stderr.
set -euo pipefail
ingurunea=()
if [ "${1:-}" = -i ]; then
  ingurunea=(env -i)
  shift
fi
egunkaria=$(mktemp)
trap 'rm -f "$egunkaria"' EXIT
zenbat=
# valgrind reads %p, %q{VAR}, %n and %% in its log's name, and refuses any
# other '%': each '%' of the path (TMPDIR's) is given as %%, which it reads
# once, as '%'.
if "${ingurunea[@]}" valgrind --tool=callgrind --vgdb=no --callgrind-out-file=/dev/null \
  --log-file="${egunkaria//%/%%}" "$@" >/dev/null; then
  zenbat=$(sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$egunkaria")
fi
if [ -z "$zenbat" ]; then
  echo "FAIL: no instruction count for $*; valgrind's log:" >&2
  cat "$egunkaria" >&2
  exit 1
fi
echo "$zenbat"
