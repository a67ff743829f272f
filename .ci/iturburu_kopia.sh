#!/usr/bin/env bash
# iturburu_kopia.sh SOURCE_DIR DEST [EXCLUDE_DIR...]: copies the project's
# own files into DEST (made anew), as a release tarball would hold them:
# never build/, out/ or .git. In a git work tree that is what git knows of
# (tracked files still present, and new files not ignored); elsewhere the
# whole tree less those folders and any EXCLUDE_DIR (a build tree inside
# the sources).
set -euo pipefail
iturburua=$1
helburua=$2
shift 2
rm -rf "$helburua"
mkdir -p "$helburua"
if git -C "$iturburua" rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
  [ "$(git -C "$iturburua" rev-parse --show-toplevel)" = "$(cd "$iturburua" && pwd -P)" ]; then
  (cd "$iturburua" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar -c --null --no-recursion -T -) | tar -x -C "$helburua"
else
  kanpo=(--exclude=./build --exclude=./out --exclude=./.git)
  for d in "$@"; do
    erlatiboa=$(realpath -m --relative-to="$iturburua" "$d")
    case $erlatiboa in ..*) ;; *) kanpo+=("--exclude=./$erlatiboa") ;; esac
  done
  tar -c -C "$iturburua" "${kanpo[@]}" . | tar -x -C "$helburua"
fi
[ -f "$helburua/debian/changelog" ] || { echo "FAIL: no debian/changelog in the copy of $iturburua"; exit 1; }
