#!/usr/bin/env bash
# zipa.sh ZIP NAME LICENSE FIXTURE: the zip as a user gets it. It holds
# NAME/erakutsi_zerrenda.exe, NAME/LICENSE.txt (LICENSE's text) and
# NAME/README.txt, texts whose every line ends in CR LF, and nothing else;
# README.txt gives the byte counts of FIXTURE's bytes. Its
# executable, unzipped into an empty folder and run from there under wine,
# with no argument and with some (it ignores them), writes FIXTURE's bytes,
# writes nothing on standard error, and exits 0.
set -euo pipefail
zipa=$1
izena=$2
lizentzia=$3
lagina=$4
lana=$(mktemp -d)
trap 'rm -rf "$lana"' EXIT
# shellcheck source=wine_deia.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/wine_deia.sh"

edukia=$(unzip -Z1 "$zipa")
espero=$(printf '%s\n' "$izena/erakutsi_zerrenda.exe" "$izena/LICENSE.txt" "$izena/README.txt")
if [ "$edukia" != "$espero" ]; then
  printf 'FAIL: the zip holds\n%s\ninstead of\n%s\n' "$edukia" "$espero"
  exit 1
fi
mkdir "$lana/ireki"
unzip -q "$zipa" -d "$lana/ireki"
karpeta=$lana/ireki/$izena

# CR LF ends: as many carriage returns as line feeds, each right before
# one, and the last byte a line feed.
crlf_testua() {  # crlf_testua FILE
  local lf cr crlf azkena
  lf=$(tr -cd '\n' <"$1" | wc -c)
  cr=$(tr -cd '\r' <"$1" | wc -c)
  crlf=$(grep -c $'\r$' "$1" || true)
  azkena=$(tail -c 1 "$1" | od -An -c | tr -d ' ')
  if [ "$lf" -eq 0 ] || [ "$cr" -ne "$lf" ] || [ "$crlf" -ne "$lf" ] || [ "$azkena" != '\n' ]; then
    echo "FAIL: $(basename "$1")'s lines do not all end in CR LF ($lf LF, $cr CR, $crlf lines ending in CR LF)"
    exit 1
  fi
}
crlf_testua "$karpeta/LICENSE.txt"
crlf_testua "$karpeta/README.txt"
if ! tr -d '\r' <"$karpeta/LICENSE.txt" | cmp -s - "$lizentzia"; then
  echo "FAIL: LICENSE.txt, its line ends aside, is not $lizentzia"
  exit 1
fi

# README.txt's figures are the program's: the bytes of a normal run, and
# what Windows PowerShell 5.1's ">" makes of them, the same lines in UTF-16
# after a 2-byte byte order mark.
bytak=$(wc -c <"$lagina")
for zatia in "$bytak bytes" "$((2 + 2 * bytak)) bytes" '.\erakutsi_zerrenda.exe' 'cmd /c "erakutsi_zerrenda.exe > '; do
  if ! tr -s ' \r\n' ' ' <"$karpeta/README.txt" | grep -q -F -- "$zatia"; then
    echo "FAIL: README.txt does not say '$zatia'"
    exit 1
  fi
done

exekutatu() {  # exekutatu ARG...: runs the unzipped program from its folder
  local egoera=0
  (cd "$karpeta" && wine_abiatu "$lana/irteera" "$lana/errorea" wine ./erakutsi_zerrenda.exe "$@") || egoera=$?
  local hutsa=
  if ! cmp "$lana/irteera" "$lagina"; then
    hutsa="$(wc -c <"$lana/irteera") bytes out, unlike $lagina"
  elif [ -s "$lana/errorea" ]; then
    hutsa="standard error is not empty"
  elif [ "$egoera" -ne 0 ]; then
    hutsa="status $egoera"
  fi
  [ -n "$hutsa" ] || return 0
  # All the run left to read: its status, its whole standard error, and
  # what wine's own processes wrote.
  echo "FAIL: with arguments '$*', $hutsa"
  echo "Status $egoera; standard error:"
  od -c "$lana/errorea"
  wine_egunkaria
  exit 1
}
exekutatu
exekutatu --help -v ''
echo "$(basename "$zipa"): $(wc -c <"$lagina") bytes as expected, status 0, from $(tr '\n' ' ' <<<"$edukia")"
