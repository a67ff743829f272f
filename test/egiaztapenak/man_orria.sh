#!/usr/bin/env bash
# man_orria.sh PAGE VERSION DATE: the man page passes mandoc's linter and
# man's warnings, and carries the release's version and date.
set -euo pipefail
orria=$1
bertsioa=$2
data=$3
for lerroa in ".Dd $data" ".Os erakutsi_zerrenda $bertsioa"; do
  grep -qxF "$lerroa" "$orria" || { echo "FAIL: $orria has no line '$lerroa'"; exit 1; }
done
mandoc -Tlint -Wwarning "$orria"
abisuak=$(MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$orria" 2>&1 >/dev/null)
if [ -n "$abisuak" ]; then
  echo "FAIL: man --warnings:"
  echo "$abisuak"
  exit 1
fi
echo "man page clean: $orria"
