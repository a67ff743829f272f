#!/usr/bin/env bash
# bide_araua_wine_proba.sh ZIP NAME FIXTURE: the path policy's wine entry
# (ezarpenak/bide_araua.sh) against wine itself, over a folder name for
# each byte but NUL and '/', a byte that is not UTF-8 and a letter that
# is.
#  - A program: the zip's executable, copied into a folder of each name
#    and run from there under the tests' prefix. A name refused must keep
#    it from writing FIXTURE's bytes alone, with status 0 and nothing on
#    standard error; a name let through must not.
#  - A prefix: one made by wineboot in a folder of each name refused must
#    fail; one made in a folder whose name holds every character let
#    through must be made, and run the program.
set -euo pipefail
zipa=$1
izena=$2
lagina=$3
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
# shellcheck source=../../windows/wine_deia.sh
. "$hemen/../../windows/wine_deia.sh"
proba_hasi
if zergatik=$(bide_araua wine "$lana/x"); then
  saltatu "the test's own folder cannot be wine's: $zergatik"
fi
unzip -q "$zipa" "$izena/erakutsi_zerrenda.exe" -d "$lana"
programa=$lana/$izena/erakutsi_zerrenda.exe

# The names, as printf %b reads them.
kasuak=()
for ((i = 1; i <= 127; i++)); do
  [ "$i" -eq 47 ] || kasuak+=("$(printf '\\x%02x' "$i")")
done
kasuak+=('\xff' '\xc3\xa9')

# exekutatu DIR: the program, copied into DIR, run from there; DIR/egoera
# says how it went: empty when it wrote FIXTURE's bytes alone, with status
# 0, else what it did.
exekutatu() {
  local karpeta=$1 egoera=0 ondorioa=
  cp "$programa" "$karpeta/"
  (cd "$karpeta" && wine_abiatu "$karpeta/irteera" "$karpeta/errorea" wine ./erakutsi_zerrenda.exe) \
    >"$karpeta/oharra" 2>&1 || egoera=$?
  if [ "$egoera" -ne 0 ]; then
    ondorioa="status $egoera: $(head -n 1 "$karpeta/errorea")"
  elif [ -s "$karpeta/errorea" ]; then
    ondorioa="wine said: $(head -n 1 "$karpeta/errorea")"
  elif ! cmp -s "$karpeta/irteera" "$lagina"; then
    ondorioa="it wrote $(wc -c <"$karpeta/irteera") bytes, unlike $lagina"
  fi
  echo "$ondorioa" >"$karpeta/egoera"
}
karpetak=()
for i in "${!kasuak[@]}"; do
  karakterea_egin "${kasuak[i]}"
  karpeta=$lana/programak/$i/a${karakterea}b
  mkdir -p "$karpeta"
  karpetak+=("$karpeta")
  abiatu exekutatu "$karpeta"
done
wait
for i in "${!kasuak[@]}"; do
  karpeta=${karpetak[i]} kasua=${kasuak[i]}
  ondorioa=$(cat "$karpeta/egoera")
  if zergatik=$(bide_araua wine "$karpeta/erakutsi_zerrenda.exe"); then
    if [ -z "$ondorioa" ]; then
      huts "wine: the policy refuses $kasua ($zergatik), but the program runs there"
    else
      echo "ok: wine refuses $kasua for a program: $ondorioa"
    fi
  elif [ -n "$ondorioa" ]; then
    huts "wine: the policy takes $kasua, but the program there: $ondorioa"
  fi
done
echo "ok: wine takes every other name for a program"

# sortu PREFIX: wineboot makes PREFIX, a HOME of its own beside it; its
# status. The prefix's server is stopped after, and its socket's folder
# removed.
sortu() {
  local aurrizkia=$1 egoera=0
  mkdir -p "$aurrizkia.etxea"
  HOME=$aurrizkia.etxea WINEPREFIX=$aurrizkia wine_deia wineboot --init >"$aurrizkia.log" 2>&1 || egoera=$?
  wine_socketa_kendu "$aurrizkia" >/dev/null
  return "$egoera"
}
batera_izena=
for i in "${!kasuak[@]}"; do
  kasua=${kasuak[i]}
  karakterea_egin "$kasua"
  aurrizkia=$lana/aurrizkiak/$i/a${karakterea}b/prefix
  if ! bide_araua wine "$aurrizkia" >/dev/null; then
    batera_izena+=$karakterea
    continue
  fi
  mkdir -p "$(dirname "$aurrizkia")"
  if sortu "$aurrizkia"; then
    huts "wine: the policy refuses $kasua, but wineboot makes a prefix there"
  else
    echo "ok: wine refuses $kasua for a prefix: $(tail -n 1 "$aurrizkia.log")"
  fi
  rm -rf "$(dirname "$aurrizkia")"
done
aurrizkia=$lana/aurrizkiak/denak/a${batera_izena}b/prefix
mkdir -p "$(dirname "$aurrizkia")"
if ! sortu "$aurrizkia"; then
  huts "wine: the policy takes every character of $(printf '%q' "$batera_izena"), but wineboot cannot make a prefix there: $(tail -n 1 "$aurrizkia.log")"
else
  # A server for the run, and wine's own processes started, whose output
  # would otherwise be the program's.
  karpeta=$(dirname "$aurrizkia")/programa
  mkdir -p "$karpeta"
  WINEPREFIX=$aurrizkia wine_deia wineserver -p60
  HOME=$aurrizkia.etxea WINEPREFIX=$aurrizkia wine_deia wineboot </dev/null >>"$aurrizkia.log" 2>&1
  WINEPREFIX=$aurrizkia HOME=$aurrizkia.etxea exekutatu "$karpeta"
  wine_socketa_kendu "$aurrizkia" >/dev/null
  if [ -n "$(cat "$karpeta/egoera")" ]; then
    huts "wine: the prefix made in $(printf '%q' "$batera_izena") does not run the program: $(cat "$karpeta/egoera")"
  else
    echo "ok: wine takes, all in one name, for a prefix and a program: $(printf '%q' "$batera_izena")"
  fi
fi
rm -rf "$lana/aurrizkiak"
hutsik_ez || { wine_egunkaria; exit 1; }
echo "the path policy holds for wine: every name it refuses keeps a program or a prefix from working there, and every other works"
