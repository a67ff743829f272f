#!/usr/bin/env bash
# cxx_runtime_lotura.sh READELF PROGRAM...: each PROGRAM, linked with the
# C++ runtime in (ZERRENDA_STATIC_CXX_RUNTIME), is a dynamic executable
# that loads the system's C library (glibc's libc.so.6; libc.so.6.1 on
# alpha and ia64, as the ELF header's machine says) and neither
# libstdc++.so nor libgcc_s.so: of the architecture built for, it needs
# the C library alone. READELF, binutils' readelf or LLVM's llvm-readelf,
# reads the programs of any architecture.
# Each PROGRAM that does not is named, with what it loads. The package row
# checks its packaged programs with it too.
set -euo pipefail
readelf=${1:?usage: cxx_runtime_lotura.sh READELF PROGRAM...}
shift
[ "$#" -gt 0 ] || { echo "usage: cxx_runtime_lotura.sh READELF PROGRAM..." >&2; exit 2; }
# makina PROGRAM: the ELF header's machine (e_machine), a number, from its
# two bytes at offset 18 in the file's byte order (byte 5: 2 is big-endian).
# Read from the bytes, not from READELF's text, which names a machine as
# its maker does: binutils' readelf says "Alpha" for alpha's 0x9026, and
# llvm-readelf, which has no name for it, the number.
makina() {
  local bytak
  read -r -a bytak < <(od -An -tu1 -j5 -N15 "$1")
  [ "${#bytak[@]}" -eq 15 ] || return 0
  if [ "${bytak[0]}" = 2 ]; then
    echo $((bytak[13] * 256 + bytak[14]))
  else
    echo $((bytak[13] + bytak[14] * 256))
  fi
}
txarra=0
for programa in "$@"; do
  if ! atala=$("$readelf" -d -W "$programa" 2>&1); then
    echo "FAIL: $readelf cannot read $programa: $atala"
    txarra=1
    continue
  fi
  beharrak=$(sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' <<<"$atala" | paste -sd' ')
  libc=libc.so.6
  # 0x9026 alpha, 50 ia64.
  case $(makina "$programa") in 36902 | 50) libc=libc.so.6.1 ;; esac
  case " $beharrak " in
    *" libstdc++.so"* | *" libgcc_s.so"*)
      echo "FAIL: $programa loads the C++ runtime (NEEDED: $beharrak)"
      txarra=1
      ;;
    *" $libc "*) echo "$(basename "$programa"): NEEDED $beharrak" ;;
    *)
      echo "FAIL: $programa does not load the C library, $libc (NEEDED: ${beharrak:-none})"
      txarra=1
      ;;
  esac
done
exit "$txarra"
