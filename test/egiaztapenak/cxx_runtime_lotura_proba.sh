#!/usr/bin/env bash
# cxx_runtime_lotura_proba.sh CXX READELF...: cxx_runtime_lotura.sh's own
# cases, over one small C++ program that needs libstdc++ and the unwinder,
# linked here by CXX three ways: with the C++ runtime linked in it passes;
# linked as usual (libstdc++.so) it fails, and so does it fully static (no
# C library loaded), and a program whose one library is a libc.so.6.1, and
# the first one with its header saying Alpha or IA-64, where the C library
# is libc.so.6.1; a file that is no program fails; of several, the one
# that loads the C++ runtime is named, and it alone. Every case runs with
# each READELF (binutils' readelf, LLVM's llvm-readelf): the verdicts must
# not depend on which one reads.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
lotura=$hemen/cxx_runtime_lotura.sh
cxx=${1:?usage: cxx_runtime_lotura_proba.sh CXX READELF...}
shift
[ "$#" -gt 0 ] || { echo "usage: cxx_runtime_lotura_proba.sh CXX READELF..." >&2; exit 2; }
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
proba_hasi

cat >"$lana/programa.cpp" <<'EOF'
#include <stdexcept>
#include <string>
int main(int argc, char**) {
  try {
    if (argc > 3) throw std::runtime_error(std::string(static_cast<unsigned>(argc), 'x'));
  } catch (const std::exception&) {
    return 1;
  }
  return 0;
}
EOF
"$cxx" -c -o "$lana/programa.o" "$lana/programa.cpp"
"$cxx" -o "$lana/barruan" "$lana/programa.o" -static-libstdc++ -static-libgcc
"$cxx" -o "$lana/kanpoan" "$lana/programa.o"
"$cxx" -o "$lana/estatikoa" "$lana/programa.o" -static
printf 'not a program\n' >"$lana/testua"
# makina_jarri NAME HIGH LOW: a copy NAME of the program linked with the
# runtime in, its ELF header's machine (e_machine, at byte 18, in the
# file's byte order: byte 5 says which) set to the bytes HIGH and LOW.
makina_jarri() {
  cp "$lana/barruan" "$lana/$1"
  local makina="\\x$3\\x$2"
  [ "$(od -An -tu1 -j5 -N1 "$lana/$1" | tr -d ' ')" != 2 ] || makina="\\x$2\\x$3"
  printf '%b' "$makina" | dd of="$lana/$1" bs=1 seek=18 conv=notrunc 2>/dev/null
}
# Alpha (0x9026) and IA-64 (50), whose C library is libc.so.6.1.
makina_jarri alfa 90 26
makina_jarri ia64 00 32
# A program that loads a library named as a C library of another soname.
printf 'extern "C" int zerbait() { return 0; }\n' >"$lana/liburutegia.cpp"
printf 'extern "C" int zerbait();\nextern "C" void _start() { zerbait(); }\n' >"$lana/bestea.cpp"
"$cxx" -shared -fPIC -o "$lana/libc.so.6.1" -Wl,-soname,libc.so.6.1 "$lana/liburutegia.cpp"
"$cxx" -nostdlib -fno-exceptions -o "$lana/bestea" "$lana/bestea.cpp" "$lana/libc.so.6.1"

# kasua NAME EXPECTED_STATUS EXPECTED_TEXT PROGRAM...: cxx_runtime_lotura.sh
# with $readelf over PROGRAM... (names in the work folder) ends
# EXPECTED_STATUS and writes EXPECTED_TEXT in a line of its own; with
# status 1, it names no other program than the last.
kasua() {
  local izena="$1 ($readelf)" espero=$2 testua=$3 programak=() irteera egoera=0
  shift 3
  for p in "$@"; do programak+=("$lana/$p"); done
  irteera=$("$lotura" "$readelf" "${programak[@]}" 2>&1) || egoera=$?
  testua=${testua//@/$lana/}
  if [ "$egoera" -ne "$espero" ] || ! grep -q -- "^$testua" <<<"$irteera" ||
    { [ "$egoera" -eq 1 ] && [ "$(grep -c '^FAIL: ' <<<"$irteera")" -ne 1 ]; }; then
    huts "$izena: status $egoera, expected $espero with '$testua'; it wrote:"
    echo "$irteera"
  else
    echo "ok: $izena: $(grep -- "^$testua" <<<"$irteera")"
  fi
}

for readelf in "$@"; do
  kasua barruan 0 "barruan: NEEDED .*libc\.so\.6" barruan
  kasua kanpoan 1 "FAIL: @kanpoan loads the C++ runtime (NEEDED: .*libstdc++\.so\.6" kanpoan
  kasua estatikoa 1 "FAIL: @estatikoa does not load the C library, libc\.so\.6 (NEEDED: none)" estatikoa
  kasua bestea 1 "FAIL: @bestea does not load the C library, libc\.so\.6 (NEEDED: libc\.so\.6\.1)" bestea
  kasua alfa 1 "FAIL: @alfa does not load the C library, libc\.so\.6\.1 (NEEDED: .*libc\.so\.6" alfa
  kasua testua 1 "FAIL: $readelf cannot read @testua" testua
  kasua ia64 1 "FAIL: @ia64 does not load the C library, libc\.so\.6\.1 (NEEDED: .*libc\.so\.6" ia64
  kasua hainbat 1 "FAIL: @kanpoan loads the C++ runtime" barruan barruan kanpoan
done
hutsik_ez
