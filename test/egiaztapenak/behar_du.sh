#!/usr/bin/env bash
# behar_du.sh TOOL... -- COMMAND...
# Runs COMMAND when every TOOL is on PATH, and can work here; otherwise says
# which is missing (or installed for root alone) or why it cannot: outside
# CI it skips (status 77, which CTest counts as skipped), under CI it fails
# (saltatu, lagungarriak.sh).
# strace is there but cannot trace where ptrace is refused (a container
# without CAP_SYS_PTRACE, a user namespace, a Yama policy): it must trace a
# run of true, else its own message is the reason.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
while [ "$1" != "--" ]; do
  if ! command -v "$1" >/dev/null 2>&1; then
    # A tool installed for root alone (piuparts, in /usr/sbin) is there,
    # but not on another user's PATH: that is the reason, not its absence.
    for karpeta in /usr/sbin /sbin /usr/local/sbin; do
      [ ! -x "$karpeta/$1" ] || saltatu "$1 is root's ($karpeta/$1), not on the PATH of $(id -un)"
    done
    saltatu "$1 is not installed"
  fi
  if [ "$1" = strace ] && ! eragozpena=$(strace -qq -o /dev/null true 2>&1); then
    saltatu "strace cannot trace here: $(head -n 1 <<<"$eragozpena")"
  fi
  shift
done
shift
exec "$@"
