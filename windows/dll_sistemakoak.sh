#!/usr/bin/env bash
# dll_sistemakoak.sh OBJDUMP ZIP NAME: the zip's executable imports DLLs of
# Windows itself only: KERNEL32.dll and the C runtime, msvcrt.dll or the
# Universal CRT (ucrtbase.dll and its api-ms-win-crt-* forwarders). A DLL
# of the toolchain (libstdc++-6.dll, libgcc_s_seh-1.dll,
# libwinpthread-1.dll) is missing on a user's machine, so the program would
# not start.
set -euo pipefail
objdump=$1
zipa=$2
izena=$3
lana=$(mktemp -d)
trap 'rm -rf "$lana"' EXIT
unzip -q "$zipa" "$izena/erakutsi_zerrenda.exe" -d "$lana"

dllak=$("$objdump" -p "$lana/$izena/erakutsi_zerrenda.exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$dllak" ] || { echo "FAIL: objdump -p lists no DLL: the import table was not read"; exit 1; }
txarrak=0
while IFS= read -r dll; do
  case ${dll,,} in
    kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-crt-*.dll) ;;
    *) echo "FAIL: the executable needs $dll, which Windows does not ship"; txarrak=1 ;;
  esac
done <<<"$dllak"
[ "$txarrak" -eq 0 ] || exit 1
echo "DLLs: $(tr '\n' ' ' <<<"$dllak")"
