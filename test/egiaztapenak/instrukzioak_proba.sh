#!/usr/bin/env bash
# instrukzioak_proba.sh: bench/instrukzioak.sh where TMPDIR, in which it
# keeps valgrind's log, holds each '%' sequence valgrind reads in a log's
# name (%p, %q{VAR}, %n, %%) and one it refuses (%r): it counts one run of
# true as it does with a plain TMPDIR, and leaves no log behind, under
# that name or another; a run that fails (false) fails with valgrind's log.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
instrukzioak=$hemen/../../bench/instrukzioak.sh
lana=$(mktemp -d)
trap 'rm -rf "$lana"' EXIT
huts=0
arrunta=$lana/arrunta
ehunekoak=$lana/'t%r%a%%%p%q{HOME}%n'
mkdir "$arrunta" "$ehunekoak" "$lana/proba"

espero=$(TMPDIR=$arrunta "$instrukzioak" -i "$(type -P true)")
egoera=0
jasoa=$(TMPDIR=$ehunekoak "$instrukzioak" -i "$(type -P true)" 2>"$lana/proba/akatsak") || egoera=$?
if [ "$egoera" -ne 0 ] || [ "$jasoa" != "$espero" ]; then
  echo "FAIL: with TMPDIR=$ehunekoak, status $egoera and count '$jasoa', not $espero as with a plain TMPDIR:"
  cat "$lana/proba/akatsak"
  huts=1
fi

# A run that fails: valgrind's own log says how it ended.
egoera=0
TMPDIR=$ehunekoak "$instrukzioak" "$(type -P false)" >"$lana/proba/irteera" 2>&1 || egoera=$?
if [ "$egoera" -ne 1 ] || ! grep -q "^FAIL: no instruction count for .*/false; valgrind's log:" "$lana/proba/irteera" ||
  ! grep -q '^==[0-9]*== Callgrind' "$lana/proba/irteera"; then
  echo "FAIL: a run of false ended with status $egoera, and not with valgrind's log of it:"
  cat "$lana/proba/irteera"
  huts=1
fi
utziak=$(find "$arrunta" "$ehunekoak" -mindepth 1)
if [ -n "$utziak" ]; then
  echo "FAIL: valgrind's log was left behind: $utziak"
  huts=1
fi
[ "$huts" -eq 0 ] || exit 1
echo "instrukzioak.sh: $jasoa instructions for true with TMPDIR holding %p, %q{HOME}, %n, %% and %r, as with a plain one"
