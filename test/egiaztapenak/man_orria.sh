#!/usr/bin/env bash
# man_orria.sh PAGE: the man page passes mandoc's linter and man's warnings.
set -euo pipefail
orria=$1
mandoc -Tlint -Wwarning "$orria"
abisuak=$(MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$orria" 2>&1 >/dev/null)
if [ -n "$abisuak" ]; then
  echo "FAIL: man --warnings:"
  echo "$abisuak"
  exit 1
fi
echo "man page clean: $orria"
