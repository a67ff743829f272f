#!/usr/bin/env bash
# fitxategiak.sh SOURCE_DIR: the project's files, the one definition that
# the release tarball, the copies of the sources and the script checks
# share: their paths relative to SOURCE_DIR, each ended by a NUL, sorted
# bytewise. In a git work tree (SOURCE_DIR its top), the files git tracks,
# less those deleted from the tree and not yet committed; nothing else,
# however new. Elsewhere (an unpacked tarball, a copy) every file in it but
# build/, out/ and .git, the folders a build or a checkout adds.
set -euo pipefail
iturburua=$(cd "$1" && pwd -P)
cd "$iturburua"
if [ "$(git rev-parse --show-toplevel 2>/dev/null || true)" = "$iturburua" ]; then
  git ls-files -z | while IFS= read -r -d '' f; do
    if [ -e "$f" ] || [ -L "$f" ]; then printf '%s\0' "$f"; fi
  done
else
  find . \( -path ./build -o -path ./out -o -path ./.git \) -prune -o ! -type d -printf '%P\0'
fi | LC_ALL=C sort -z
