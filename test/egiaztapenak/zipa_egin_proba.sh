#!/usr/bin/env bash
# zipa_egin_proba.sh CMAKE: the zip of the Windows build (windows/
# zipa_egin.cmake), made from the install of a small project made here: a
# program in bin/ and a text file. As this user, the zip holds the
# install's files in the zip's folder, the program first. And where the
# user is not root and may make no user namespace, as inside a user
# namespace that maps no id (the kernel then refuses one inside it), the
# zip is still made, with the same entries, and the script says that it
# stores the user's ids.
set -euo pipefail
cmake=$1
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
zipa_egin=$(realpath "$hemen/../../windows/zipa_egin.cmake")
lana=$(mktemp -d)
trap 'rm -rf "$lana"' EXIT
huts() { echo "FAIL: $*"; exit 1; }

mkdir "$lana/proiektua"
cat >"$lana/proiektua/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(proba NONE)
file(WRITE "${CMAKE_BINARY_DIR}/proba.exe" "programa\n")
file(WRITE "${CMAKE_BINARY_DIR}/README.txt" "irakurri\n")
install(PROGRAMS "${CMAKE_BINARY_DIR}/proba.exe" DESTINATION bin)
install(FILES "${CMAKE_BINARY_DIR}/README.txt" DESTINATION .)
EOF
# Ninja, as every build here: a machine with only the build's packages has no make.
"$cmake" -G Ninja -S "$lana/proiektua" -B "$lana/eraikuntza" >"$lana/konfigurazioa.log" 2>&1 ||
  { cat "$lana/konfigurazioa.log"; huts "the small project does not configure"; }
espero="karpeta/proba.exe
karpeta/README.txt"

# zipa NAME [WRAPPER...]: zipa_egin.cmake, run through WRAPPER, makes
# NAME.zip, which lists the expected entries; its output is in NAME.log.
zipa() {
  local izena=$1 zerrenda
  shift
  "$@" "$cmake" -Deraikuntza="$lana/eraikuntza" -Dkarpeta=karpeta -Dlana="$lana/$izena" \
    -Dzipa="$lana/$izena.zip" -Ddata=1700000000 -P "$zipa_egin" >"$lana/$izena.log" 2>&1 ||
    { cat "$lana/$izena.log"; huts "$izena: zipa_egin.cmake failed"; }
  zerrenda=$("$cmake" -E tar tf "$lana/$izena.zip")
  [ "$zerrenda" = "$espero" ] || huts "$izena: the zip holds '$zerrenda', not '$espero'"
}

zipa berez
# A user namespace that maps no id: this user is no one there, not root,
# and the kernel refuses it a user namespace of its own, for real.
unshare --user true 2>/dev/null || saltatu "no user namespace of this user's own here, to refuse it one inside"
! unshare --user unshare --user --map-root-user true 2>/dev/null ||
  huts "inside a user namespace that maps no id, the kernel gave another: the case tests nothing"
zipa izen_eremurik_gabe unshare --user
grep -q 'this user may make no user namespace here (.*): the zip stores its ids, [0-9]*, not root' \
  "$lana/izen_eremurik_gabe.log" || { cat "$lana/izen_eremurik_gabe.log"; huts "zipa_egin.cmake did not say that the zip stores the user's ids"; }
echo "zipa_egin.cmake: the zip made, its program first, by this user and by one who may make no user namespace"
