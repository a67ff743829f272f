#!/usr/bin/env bash
# behar_du.sh TOOL... -- COMMAND...
# Runs COMMAND when every TOOL is on PATH, and can work here; otherwise says
# which is missing or why it cannot, and exits 77, which CTest counts as
# skipped. strace is there but cannot trace where ptrace is refused (a
# container without CAP_SYS_PTRACE, a user namespace, a Yama policy): it
# must trace a run of true, else its own message is the reason.
set -euo pipefail
while [ "$1" != "--" ]; do
  if ! command -v "$1" >/dev/null 2>&1; then
    echo "SKIP: $1 is not installed"
    exit 77
  fi
  if [ "$1" = strace ] && ! eragozpena=$(strace -qq -o /dev/null true 2>&1); then
    echo "SKIP: strace cannot trace here: $(head -n 1 <<<"$eragozpena")"
    exit 77
  fi
  shift
done
shift
exec "$@"
