#!/usr/bin/env bash
# skriptak.sh SOURCE_DIR: runs shellcheck over every shell script of the
# sources, with the root's .shellcheckrc. A script is a file named *.sh or
# one whose first line starts a shell (#!/bin/sh, #!/usr/bin/env bash...),
# so that a new script is checked wherever it is added. The files are the
# project's, as argitalpena/fitxategiak.sh defines them (in a git checkout
# the tracked ones: a new script is checked once git knows of it).
set -euo pipefail
iturburua=$(realpath "$1")
cd "$iturburua"
mapfile -d '' -t fitxategiak < <("$iturburua/argitalpena/fitxategiak.sh" "$iturburua")
skriptak=()
for fitxategia in "${fitxategiak[@]}"; do
  [ -f "$fitxategia" ] || continue  # a link to a folder, say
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
