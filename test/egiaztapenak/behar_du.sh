#!/usr/bin/env bash
# behar_du.sh TOOL... -- COMMAND...
# Runs COMMAND when every TOOL is on PATH; otherwise says which is missing
# and exits 77, which CTest counts as skipped.
set -euo pipefail
while [ "$1" != "--" ]; do
  if ! command -v "$1" >/dev/null 2>&1; then
    echo "SKIP: $1 is not installed"
    exit 77
  fi
  shift
done
shift
exec "$@"
