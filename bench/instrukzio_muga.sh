#!/usr/bin/env bash
# instrukzio_muga.sh PROGRAM FLOOR: fails when PROGRAM costs more than
# BUDGET user-space instructions beyond FLOOR, the bare write calls.
#
# The count depends on the environment (the C library's start-up reads every
# variable, some 570 instructions each) and on the length of the path the
# program is started by (argv[0] and the kernel's auxiliary vector). So both
# are copied into one temporary folder and started from there as
# ./erakutsi_zerrenda and ./zerrenda_zorua, by valgrind started with an
# empty environment (env -i). The program then sees only what valgrind and
# Debian's valgrind wrapper hand it: PWD, LD_LIBRARY_PATH, LD_PRELOAD,
# GLIBCXX_FORCE_NEW and GLIBCPP_FORCE_NEW. The counts repeat on any machine
# with the same binaries, wherever the build tree is.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# 7,500 for the writes and everything before them, and 310 for the close
# of stdout at the end (fclose), measured by removing that one call. A
# static PIE (a static executable of type DYN) also relocates itself before
# main, and the program has more to relocate than the floor: the vtables
# and type information of the C++ runtime that it links. That takes 4,100
# more, measured as the difference of the two in _dl_relocate_static_pie
# under callgrind. Measured with g++; clang's build, linked with the same
# link-time optimisation, holds the same budget (doc/kostua.md).
muga=${BUDGET:-7810}
if [ -z "${BUDGET:-}" ] && readelf -h "$1" | grep -q 'Type: *DYN'; then
  muga=$((muga + 4100))
fi
karpeta=$(mktemp -d)
trap 'rm -rf "$karpeta"' EXIT
cp "$1" "$karpeta/erakutsi_zerrenda"
cp "$2" "$karpeta/zerrenda_zorua"

# kontatu NAME [-i]: the count for ./NAME in the temporary folder.
kontatu() {
  (cd "$karpeta" && "$hemen/instrukzioak.sh" "${@:2}" "./$1")
}
programa=$(kontatu erakutsi_zerrenda -i)
zorua=$(kontatu zerrenda_zorua -i)
gehiegi=$((programa - zorua))
echo "program $programa, floor $zorua, excess $gehiegi (budget $muga), started by valgrind under env -i"
# For the record, the ratio as a user sees it, in the caller's environment.
hemengo_programa=$(kontatu erakutsi_zerrenda)
hemengo_zorua=$(kontatu zerrenda_zorua)
echo "in the caller's environment ($(env | wc -l) variables): program $hemengo_programa," \
  "floor $hemengo_zorua, ratio $(awk -v p="$hemengo_programa" -v z="$hemengo_zorua" 'BEGIN {printf "%.3f", p / z}')"
if [ "$gehiegi" -gt "$muga" ]; then
  echo "FAIL: the program costs $gehiegi instructions beyond the floor, over the budget of $muga"
  exit 1
fi
