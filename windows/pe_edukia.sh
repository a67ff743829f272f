#!/usr/bin/env bash
# pe_edukia.sh OBJDUMP ZIP NAME: what the zip's executable carries, as its
# PE headers say.
#  - It imports DLLs of Windows itself only: KERNEL32.dll and the C
#    runtime, msvcrt.dll or the Universal CRT (ucrtbase.dll and its
#    api-ms-win-crt-* forwarders). A DLL of the toolchain (libstdc++-6.dll,
#    libgcc_s_seh-1.dll, libwinpthread-1.dll) is missing on a user's
#    machine, and the program would not start.
#  - It has no symbol table and no debug sections, which the static C++
#    runtime brings along and which would triple its size.
set -euo pipefail
objdump=$1
zipa=$2
izena=$3
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=exekutagarria_atera.sh
. "$hemen/exekutagarria_atera.sh"
exekutagarria_atera "$zipa" "$izena"

goiburuak=$("$objdump" -p "$programa")
dllak=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$goiburuak")
[ -n "$dllak" ] || { echo "FAIL: objdump -p lists no DLL: the import table was not read"; exit 1; }
txarrak=0
while IFS= read -r dll; do
  case ${dll,,} in
    kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-crt-*.dll) ;;
    *) echo "FAIL: the executable needs $dll, which Windows does not ship"; txarrak=1 ;;
  esac
done <<<"$dllak"

if ! grep -q '^[[:space:]]*symbols stripped$' <<<"$goiburuak"; then
  echo "FAIL: the executable has a symbol table"
  txarrak=1
fi
atalak=$("$objdump" -h "$programa" | awk '$2 ~ /^\.debug/ {print $2}')
if [ -n "$atalak" ]; then
  echo "FAIL: the executable has debug sections: $(tr '\n' ' ' <<<"$atalak")"
  txarrak=1
fi
[ "$txarrak" -eq 0 ] || exit 1
echo "DLLs: $(tr '\n' ' ' <<<"$dllak"); no symbol table, no debug sections"
