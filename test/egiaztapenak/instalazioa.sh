#!/usr/bin/env bash
# instalazioa.sh BUILD_DIR FIXTURE: installs into a temporary prefix and runs
# the installed program; the man page must be where man looks for it.
set -euo pipefail
build_dir=$1
fixture=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
"$prefix/bin/erakutsi_zerrenda" | cmp - "$fixture"
test -f "$prefix/share/man/man1/erakutsi_zerrenda.1"
MANPATH="$prefix/share/man" man -w erakutsi_zerrenda >/dev/null
echo "installed: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
