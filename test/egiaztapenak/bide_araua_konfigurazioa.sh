#!/usr/bin/env bash
# bide_araua_konfigurazioa.sh COMPILER_ID COMPILER: the project's own configure asks
# the path policy (ezarpenak/bide_araua.cmake) before it makes anything: a
# copy of the sources configured
#  - from a folder whose name CMake cannot take ('<'), and into a build
#    folder whose name it cannot take ('>'): it ends before the compiler
#    is even looked for, saying the policy's line;
#  - with GCC (COMPILER_ID GNU), with a TMPDIR whose name holds a
#    backquoted command: it ends before the first link, that of CMake's
#    check of link-time optimisation, saying the policy's line, and the
#    command is not run. Another compiler has no such optimiser: there it
#    configures.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
erroa=$(realpath "$hemen/../..")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
konpiladorea=${1:?usage: $0 COMPILER_ID COMPILER} cxx=${2:?usage: $0 COMPILER_ID COMPILER}
proba_hasi
mkdir -p "$lana/bin"
export ZERRENDA_MARKA=$lana/marka
# shellcheck disable=SC2016 # the command's own text
printf '%s\n' '#!/bin/sh' 'echo "$0 $*" >>"$ZERRENDA_MARKA"' >"$lana/bin/x"
chmod +x "$lana/bin/x"

# kasua NAME SOURCES BUILD TMPDIR: the copy at SOURCES configured into
# BUILD with TMPDIR; the policy's line for the first of them that it
# refuses (TOOL:PATH, in the order they are asked) is what it must say,
# or, with none, it must configure.
kasua() {
  local izena=$1 iturria=$2 eraikuntza=$3 tmp=$4 espero=$5 egoera=0 irteera
  "$erroa/.ci/iturburu_kopia.sh" "$erroa" "$iturria"
  mkdir -p "$tmp"
  irteera=$lana/$izena.out
  (cd "$iturria" && PATH=$lana/bin:$PATH TMPDIR=$tmp cmake -G Ninja -S . -B "$eraikuntza" -D BUILD_TESTING=OFF -D "CMAKE_CXX_COMPILER=$cxx") \
    </dev/null >"$irteera" 2>&1 || egoera=$?
  if [ -z "$espero" ]; then
    [ "$egoera" -eq 0 ] || huts "$izena: the configure failed: $(grep -m 1 -A 1 'CMake Error' "$irteera" | tail -n 1)"
    return
  fi
  if [ "$egoera" -eq 0 ]; then
    huts "$izena: the configure passed, where it should say: $espero"
  elif ! grep -qxF -- "   $espero" "$irteera"; then
    huts "$izena: the configure did not say, on one line of its own: $espero; it said: $(cat "$irteera")"
  else
    echo "ok: $izena: $espero"
  fi
}

tmp=$lana/tmp
kasua iturria "$lana/a<b/iturria" "$lana/a<b/iturria/build" "$tmp" \
  "$(bide_araua cmake "$lana/a<b/iturria")"
if [ -n "$(find "$lana/a<b/iturria/build" -name 'CMakeCXXCompiler.cmake')" ]; then
  huts "iturria: the compiler was looked for in a folder the policy refuses"
fi
kasua eraikuntza "$lana/arrunta/iturria" "$lana/b>c/build" "$tmp" "$(bide_araua cmake "$lana/b>c/build")"
lto_tmp="$lana/t \`x\` u"
if [ "$konpiladorea" = GNU ]; then
  kasua lto "$lana/lto/iturria" "$lana/lto/build" "$lto_tmp" "$(bide_araua lto "$lto_tmp" "$cxx")"
  [ -z "$(find "$lana/lto/build" -name '_CMakeLTOTest-CXX')" ] ||
    huts "lto: CMake's link-time optimisation check ran with a TMPDIR the policy refuses"
else
  kasua lto "$lana/lto/iturria" "$lana/lto/build" "$lto_tmp" ""
fi
[ ! -e "$ZERRENDA_MARKA" ] || huts "a word of a folder's name was run: $(cat "$ZERRENDA_MARKA")"
hutsik_ez || exit 1
echo "the configure refuses, in the policy's one line and before it makes anything, the folders and the TMPDIR it names"
