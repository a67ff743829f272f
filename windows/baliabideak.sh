#!/usr/bin/env bash
# baliabideak.sh OBJDUMP ZIP NAME BALIABIDEAK VERSION DESCRIPTION LICENSE:
# the zip's executable says what it is.
#  - Its PE header's image version is VERSION's first two numbers.
#  - Its version resource, as the Windows program BALIABIDEAK reads it under
#    wine, holds VERSION (four numbers, missing ones 0) as the file's and the
#    product's, says it is an application, in U.S. English and Unicode, and
#    names the company and the copyright as LICENSE's copyright line does,
#    the description DESCRIPTION, and the names NAME's program.
#  - Its manifest, resource 1 of type RT_MANIFEST, is XML naming the
#    assembly's VERSION, and asks to run as the invoker, declares Windows
#    10 and 11, and sets UTF-8 as the ANSI code page.
set -euo pipefail
objdump=$1
zipa=$2
izena=$3
baliabideak=$4
bertsioa=$5
azalpena=$6
lizentzia=$7
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=exekutagarria_atera.sh
. "$hemen/exekutagarria_atera.sh"
# shellcheck source=wine_deia.sh
. "$hemen/wine_deia.sh"
exekutagarria_atera "$zipa" "$izena"
programa_izena=${izena%%-*}
txarrak=0

IFS=. read -r nagusia txikia adabakia laugarrena <<<"$bertsioa"
laukoa=${nagusia}.${txikia:-0}.${adabakia:-0}.${laugarrena:-0}

goiburuak=$("$objdump" -p "$programa")
irudia=$(awk '$1 == "MajorImageVersion" {g = $2} $1 == "MinorImageVersion" {t = $2} END {print g "." t}' <<<"$goiburuak")
if [ "$irudia" != "$nagusia.${txikia:-0}" ]; then
  echo "FAIL: the PE header's image version is $irudia, not $nagusia.${txikia:-0}"
  txarrak=1
fi

copyright=$(grep -m 1 '^Copyright ' "$lizentzia" || true)
jabea=$(sed -E 's/^Copyright \(c\) [0-9][0-9, -]* //' <<<"$copyright")
[ -n "$jabea" ] || { echo "FAIL: no copyright line in $lizentzia"; exit 1; }
espero=$(printf '%s\n' \
  "FILEVERSION $laukoa" \
  "PRODUCTVERSION $laukoa" \
  "FILETYPE 1" \
  "Translation 040904b0" \
  "CompanyName=$jabea" \
  "FileDescription=$azalpena" \
  "FileVersion=$bertsioa" \
  "InternalName=$programa_izena" \
  "LegalCopyright=$copyright" \
  "OriginalFilename=$programa_izena.exe" \
  "ProductName=$programa_izena" \
  "ProductVersion=$bertsioa")
irakurri() {  # irakurri WHAT OUT: runs BALIABIDEAK over the unzipped program
  (cd "$(dirname "$programa")" && wine_abiatu "$2" "$lana/errorea" wine "$baliabideak" "$1" "$(basename "$programa")")
}
# ezin_irakurri WHAT STATUS: BALIABIDEAK could not read WHAT; its status,
# its whole standard error, and what wine's own processes wrote.
ezin_irakurri() {
  echo "FAIL: $1 could not be read (status $2):"
  cat "$lana/errorea"
  wine_egunkaria
  exit 1
}
egoera=0
irakurri bertsioa "$lana/bertsioa" || egoera=$?
if [ "$egoera" -ne 0 ] || [ -s "$lana/errorea" ]; then ezin_irakurri "the version resource" "$egoera"; fi
# The resource's strings, as Windows hands them on, with CR LF ends.
ondorioa=$(tr -d '\r' <"$lana/bertsioa")
if [ "$ondorioa" != "$espero" ]; then
  echo "FAIL: the version resource holds"
  printf '%s\n' "$ondorioa"
  echo "instead of"
  printf '%s\n' "$espero"
  txarrak=1
fi

irakurri manifestua "$lana/manifestua" || egoera=$?
if [ "$egoera" -ne 0 ] || [ -s "$lana/errorea" ]; then ezin_irakurri "the manifest" "$egoera"; fi
manifestua=$(tr -s ' \t\r\n' ' ' <"$lana/manifestua")
# Each a piece of XML the manifest must hold, with what it stands for.
while IFS='|' read -r zatia zer; do
  if ! grep -q -F -- "$zatia" <<<"$manifestua"; then
    echo "FAIL: the manifest does not $zer: no $zatia"
    txarrak=1
  fi
done <<EOF_ZATIAK
<?xml version="1.0" encoding="UTF-8" standalone="yes"?>|start as XML in UTF-8
<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">|hold an assembly
</assembly>|end its assembly
<assemblyIdentity type="win32" name="$programa_izena" version="$laukoa" processorArchitecture="amd64"/>|name the program and its version
<requestedExecutionLevel level="asInvoker" uiAccess="false"/>|ask to run as the invoker
<compatibility xmlns="urn:schemas-microsoft-com:compatibility.v1"> <application> <supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>|declare Windows 10 and 11
<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>|set UTF-8 as the ANSI code page
EOF_ZATIAK
[ "$txarrak" -eq 0 ] || exit 1
echo "image version $irudia; version resource $laukoa, $(grep -c '=' <<<"$ondorioa") strings; manifest of $(wc -c <"$lana/manifestua") bytes: asInvoker, Windows 10 and 11, UTF-8"
