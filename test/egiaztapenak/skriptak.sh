#!/usr/bin/env bash
# skriptak.sh SOURCE_DIR: runs shellcheck over every shell script of the
# sources, with the root's .shellcheckrc. A script is a file named *.sh or
# one whose first line starts a shell (#!/bin/sh, #!/usr/bin/env bash...),
# so that a new script is checked wherever it is added. In a git checkout
# the files are git's (tracked, and new ones not ignored); in an unpacked
# tarball, every file but build/.
set -euo pipefail
iturburua=$(realpath "$1")
cd "$iturburua"
if git rev-parse --show-toplevel 2>/dev/null | grep -qxF "$iturburua"; then
  mapfile -t fitxategiak < <(git ls-files --cached --others --exclude-standard | LC_ALL=C sort -u)
else
  mapfile -t fitxategiak < <(find . -path ./build -prune -o -path ./.git -prune -o -type f -print |
    sed 's,^\./,,' | LC_ALL=C sort)
fi
skriptak=()
for fitxategia in "${fitxategiak[@]}"; do
  [ -f "$fitxategia" ] || continue  # deleted, not yet committed
  case $fitxategia in
    *.sh) skriptak+=("$fitxategia") ;;
    *)
      lehena=$(head -n 1 -- "$fitxategia" | tr -d '\0')
      if [[ $lehena =~ ^\#!\ *(/usr)?/bin/(env\ +)?(ba|da|k)?sh([[:space:]]|$) ]]; then
        skriptak+=("$fitxategia")
      fi
      ;;
  esac
done
if [ "${#skriptak[@]}" -eq 0 ]; then
  echo "FAIL: no shell script found under $iturburua"
  exit 1
fi
echo "shellcheck $(shellcheck --version | sed -n 's/^version: //p') over ${#skriptak[@]} scripts:"
printf '  %s\n' "${skriptak[@]}"
shellcheck -- "${skriptak[@]}"
echo "shellcheck: every script clean"
