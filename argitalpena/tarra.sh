#!/usr/bin/env bash
# tarra.sh SOURCE_DIR TARBALL FOLDER TIME: the upstream source tarball.
# TARBALL (NAME.tar.gz) holds the project's files under one folder FOLDER:
# in a git work tree the files git tracks, as they stand in the tree;
# elsewhere (an unpacked tarball) every file but build/, so that a tarball
# made again from an unpacked one is the same. Nothing of build/ or .git.
#
# The same files give the same bytes, whoever makes it, wherever, with
# whatever umask or time zone: names sorted, every time TIME (seconds since
# 1970 UTC), owner and group root, modes 0644 or 0755 (executable for all
# when the file is executable for its owner), and gzip without a name or a
# time of its own. A line TARBALL.sha256 gives its checksum.
set -euo pipefail
iturburua=$1
tarra=$2
karpeta=$3
unea=$4

zerrenda=$(mktemp)
trap 'rm -f "$zerrenda"' EXIT
if git -C "$iturburua" rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
  [ "$(git -C "$iturburua" rev-parse --show-toplevel)" = "$(cd "$iturburua" && pwd -P)" ]; then
  git -C "$iturburua" ls-files -z | LC_ALL=C sort -z >"$zerrenda"
else
  (cd "$iturburua" && find . -path ./build -prune -o -path ./.git -prune -o ! -type d -printf '%P\0') |
    LC_ALL=C sort -z >"$zerrenda"
fi

mkdir -p "$(dirname "$tarra")"
# The list is sorted already, and tar keeps its order.
LC_ALL=C tar --create --directory="$iturburua" --null --no-recursion --files-from="$zerrenda" \
  --format=gnu --transform="s,^,$karpeta/," \
  --mtime="@$unea" --owner=0 --group=0 --numeric-owner --mode='u=rwX,go=rX' |
  gzip -9 --no-name >"$tarra.tmp"
mv "$tarra.tmp" "$tarra"
(cd "$(dirname "$tarra")" && sha256sum "$(basename "$tarra")" >"$(basename "$tarra").sha256")
cat "$tarra.sha256"
