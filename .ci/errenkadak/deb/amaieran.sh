#!/usr/bin/env bash
# amaieran.sh ARG... -- COMMAND...: runs COMMAND with the ARGs after its
# own arguments. sbuild rewrites every '%' of the options it hands piuparts
# and autopkgtest (sbuild.conf says how), but not the arguments that it
# puts before the program (its "root args"): sbuild.conf puts there, through
# this, the values that must reach the program as they are.
set -euo pipefail
gehigarriak=()
while [ "$#" -gt 0 ] && [ "$1" != -- ]; do
  gehigarriak+=("$1")
  shift
done
if [ "$#" -lt 2 ]; then
  echo "amaieran.sh: no command after --: usage: amaieran.sh ARG... -- COMMAND..." >&2
  exit 2
fi
shift
exec "$@" "${gehigarriak[@]}"
