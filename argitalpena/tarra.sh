#!/usr/bin/env bash
# tarra.sh SOURCE_DIR TARBALL FOLDER TIME: the upstream source tarball.
# TARBALL (NAME.tar.gz) holds the project's files (fitxategiak.sh) under
# one folder FOLDER, as they stand in the tree, but debian/: the project is
# its own upstream, and its packaging goes into the Debian source package
# alone. A tarball made again from an unpacked one is the same.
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
"$(dirname "$(realpath "${BASH_SOURCE[0]}")")/fitxategiak.sh" "$iturburua" | grep -zv '^debian/' >"$zerrenda"

mkdir -p "$(dirname "$tarra")"
# The list is sorted already, and tar keeps its order.
LC_ALL=C tar --create --directory="$iturburua" --null --no-recursion --files-from="$zerrenda" \
  --format=gnu --transform="s,^,$karpeta/," \
  --mtime="@$unea" --owner=0 --group=0 --numeric-owner --mode='u=rwX,go=rX' |
  gzip -9 --no-name >"$tarra.tmp"
mv "$tarra.tmp" "$tarra"
(cd "$(dirname "$tarra")" && sha256sum "$(basename "$tarra")" >"$(basename "$tarra").sha256")
cat "$tarra.sha256"
