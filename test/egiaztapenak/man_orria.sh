#!/usr/bin/env bash
# man_orria.sh PAGE: the man page passes mandoc's linter and man's warnings.
set -euo pipefail
page=$1
mandoc -Tlint -Wwarning "$page"
warnings=$(MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  echo "FAIL: man --warnings:"
  echo "$warnings"
  exit 1
fi
echo "man page clean: $page"
