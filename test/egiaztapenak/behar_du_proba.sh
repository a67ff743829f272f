#!/usr/bin/env bash
# behar_du_proba.sh: behar_du.sh's own cases. A missing tool and an strace
# that cannot trace (one that fails as strace does where ptrace is refused,
# first on PATH) both skip, with status 77 and a SKIP line that says why;
# tools that are there and work run the command, whose status is the
# result.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
behar_du=$hemen/behar_du.sh
lana=$(mktemp -d)
trap 'rm -rf "$lana"' EXIT
txarra=0

# kasua EXPECTED_STATUS EXPECTED_LINE ARG...: runs behar_du.sh ARG...
kasua() {
  local espero=$1 lerroa=$2 irteera egoera=0
  shift 2
  irteera=$("$behar_du" "$@" 2>&1) || egoera=$?
  if [ "$egoera" -ne "$espero" ] || ! grep -qxF -- "$lerroa" <<<"$irteera"; then
    echo "FAIL: behar_du.sh $*: status $egoera, expected $espero with the line '$lerroa'; it wrote:"
    echo "$irteera"
    txarra=1
  else
    echo "ok: behar_du.sh $*: $lerroa"
  fi
}

kasua 77 "SKIP: zerrenda_ez_dagoen_tresna is not installed" zerrenda_ez_dagoen_tresna -- true
kasua 3 "bai" sh -- sh -c 'echo bai; exit 3'

mkdir "$lana/bidea"
cat >"$lana/bidea/strace" <<'STRACE'
#!/bin/sh
echo "strace: test_ptrace_get_syscall_info: PTRACE_TRACEME: Operation not permitted" >&2
exit 1
STRACE
chmod +x "$lana/bidea/strace"
PATH=$lana/bidea:$PATH kasua 77 \
  "SKIP: strace cannot trace here: strace: test_ptrace_get_syscall_info: PTRACE_TRACEME: Operation not permitted" \
  strace -- true
exit $txarra
