#!/usr/bin/env bash
# instalazioa.sh BUILD_DIR SAMPLE: installs BUILD_DIR stripped, as a package
# would, into a temporary prefix and runs the installed program, which must
# write SAMPLE and carry no symbol table; the man page must be where man
# looks for it.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
eraikuntza=$1
lagina=$2
aurrizkia=$(mktemp -d)
trap 'rm -rf "$aurrizkia"' EXIT
cmake --install "$eraikuntza" --prefix "$aurrizkia" --strip >/dev/null
programa=$aurrizkia/bin/erakutsi_zerrenda
"$programa" | cmp - "$lagina"
"$hemen/biluztua.sh" "$programa"
# The build tree's own program keeps its symbols: the check must see them.
if "$hemen/biluztua.sh" "$eraikuntza/src/erakutsi_zerrenda" >/dev/null; then
  echo "FAIL: biluztua.sh finds the build tree's unstripped program stripped"
  exit 1
fi
test -f "$aurrizkia/share/man/man1/erakutsi_zerrenda.1"
MANPATH="$aurrizkia/share/man" man -w erakutsi_zerrenda >/dev/null
echo "installed: $(cd "$aurrizkia" && find . -type f | sort | tr '\n' ' ')"
