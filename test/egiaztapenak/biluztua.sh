#!/usr/bin/env bash
# biluztua.sh PROGRAM: fails unless PROGRAM, an ELF file, is stripped, as an
# install with --strip or a Debian package leaves it: no symbol table
# (.symtab) and no debug sections (.debug_*). A file readelf cannot read
# fails too, rather than passing for want of sections.
set -euo pipefail
programa=$1
atalak=$(readelf -S -W "$programa")
if ! grep -q ' \.text ' <<<"$atalak"; then
  echo "FAIL: readelf lists no .text section in $programa"
  exit 1
fi
if soberan=$(grep -o '\.symtab\|\.debug_[a-z_]*' <<<"$atalak"); then
  echo "FAIL: $programa is not stripped: it holds $(sort -u <<<"$soberan" | paste -sd' ')"
  exit 1
fi
echo "stripped: $programa"
