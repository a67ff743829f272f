#!/usr/bin/env bash
# behar_du.sh TOOL... -- COMMAND...
# Runs COMMAND when every TOOL is on PATH, and can work here; otherwise says
# which is missing (or installed for root alone) or why it cannot: outside
# CI it skips (status 77, which CTest counts as skipped), under CI it fails
# (behar_ditu and saltatu, lagungarriak.sh).
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
tresnak=()
while [ "$1" != "--" ]; do
  tresnak+=("$1")
  shift
done
shift
behar_ditu "${tresnak[@]}"
exec "$@"
