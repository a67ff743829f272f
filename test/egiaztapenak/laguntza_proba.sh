#!/usr/bin/env bash
# laguntza_proba.sh: the matrix's scripts (.ci/matrizea, .ci/instalatu,
# .ci/errenkada, .ci/run) asked for help, and given a wrong argument, over
# a small table of rows (ZERRENDA_TAULA), one of whose rows needs a package
# that no machine has. Asked for help (-h or --help, alone or after a row),
# each prints its usage and the table's rows on stdout and nothing on
# stderr, with status 0; given a row the table does not have, or not the
# arguments it takes, it says so, with its usage and the rows, on stderr
# and nothing on stdout, with status 2. Either way nothing is installed
# and no row runs: stand-ins of apt-get and sudo, first on PATH, write
# down any call (as they do when instalatu is given the row that needs the
# missing package), and the matrix's folder is not made. And on a machine
# without python3, instalatu and run install it first, then read the table.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
erroa=$(realpath "$hemen/../..")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
proba_hasi

cat >"$lana/taula.toml" <<'TAULA'
build = ["bash"]
row = [
  { name = "ondo", limit = 60, command = 'echo ran >"$ZERRENDA_PROBA_LANA/ondo.ran"' },
  { name = "falta", limit = 60, packages = ["zerrenda-ez-dagoen-paketea"], command = "true" },
]
TAULA
mkdir "$lana/bin"
cat >"$lana/bin/apt-get" <<'TRESNA'
#!/bin/sh
echo "$0 $*" >>"$ZERRENDA_PROBA_LANA/instalatu.log"
exit 1
TRESNA
cp "$lana/bin/apt-get" "$lana/bin/sudo"
chmod +x "$lana/bin/apt-get" "$lana/bin/sudo"
errenkadak="the rows are: ondo falta"

# exekutatu SCRIPT ARGS: the script, over the small table, its status into
# $egoera, its streams into $lana/stdout and $lana/stderr.
exekutatu() {
  local -a argumentuak
  read -r -a argumentuak <<<"$2"
  rm -rf "$lana/instalatu.log" "$lana/matrizea" "$lana/ondo.ran"
  egoera=0
  env -u CI PATH="$lana/bin:$PATH" ZERRENDA_PROBA_LANA="$lana" ZERRENDA_TAULA="$lana/taula.toml" \
    ZERRENDA_MATRIZEA_KARPETA="$lana/matrizea" bash "$erroa/.ci/$1" "${argumentuak[@]}" \
    </dev/null >"$lana/stdout" 2>"$lana/stderr" || egoera=$?
}

# The stand-ins are what would show an install: instalatu, given a row
# whose package is missing, calls one.
exekutatu instalatu falta
[ -s "$lana/instalatu.log" ] || huts "instalatu falta asked apt for nothing (status $egoera): the stand-ins catch no install"

# SCRIPT|ARGS|STATUS: STATUS 0 is help, on stdout; 2 a wrong argument, on
# stderr.
while IFS='|' read -r skripta argumentuak espero; do
  exekutatu "$skripta" "$argumentuak"
  izena="$skripta $argumentuak"
  if [ "$espero" -eq 0 ]; then non=stdout beste=stderr; else non=stderr beste=stdout; fi
  [ "$egoera" -eq "$espero" ] || huts "$izena: status $egoera, not $espero"
  if ! AURREA="usage: $erroa/.ci/$skripta " awk 'index($0, ENVIRON["AURREA"]) == 1 {f = 1} END {exit !f}' "$lana/$non" ||
    ! grep -qxF "$errenkadak" "$lana/$non"; then
    huts "$izena: its usage and rows are not on $non:"$'\n'"$(cat "$lana/$non")"
  fi
  [ ! -s "$lana/$beste" ] || huts "$izena wrote on $beste:"$'\n'"$(cat "$lana/$beste")"
  [ ! -e "$lana/instalatu.log" ] || huts "$izena asked apt for: $(cat "$lana/instalatu.log")"
  if [ -e "$lana/matrizea" ] || [ -e "$lana/ondo.ran" ]; then huts "$izena started the matrix's work"; fi
done <<'KASUAK'
matrizea|--help|0
matrizea|-h|0
matrizea|ondo --help|0
matrizea|ez_dago|2
matrizea|ondo --bat|2
instalatu|--help|0
instalatu|falta -h|0
instalatu|ez_dago|2
instalatu||2
instalatu|all ez_dago|2
errenkada|--help|0
errenkada|-h|0
errenkada|ez_dago|2
errenkada||2
errenkada|ondo ondo|2
run|--help|0
run|ondo -h|0
run|ez_dago|2
run|falta ez_dago|2
KASUAK

# On a bare Debian, without python3, instalatu and run install it (apt-get, as
# root or through sudo) before they read the table, which they then read: a
# PATH of this machine's system folders without any python3, and stand-ins
# of apt-get and sudo that write down each call, and whose install of
# python3 puts this machine's own on that PATH.
mkdir "$lana/biluzia"
for karpeta in /usr/sbin /usr/bin /sbin /bin; do
  for tresna in "$karpeta"/*; do
    izena=${tresna##*/}
    case $izena in python3* | apt-get | sudo) continue ;; esac
    [ -e "$lana/biluzia/$izena" ] || ln -s "$tresna" "$lana/biluzia/$izena"
  done
done
python=$(command -v python3)
cat >"$lana/bin-biluzia-apt-get" <<TRESNA
#!/bin/sh
echo "apt-get \$*" >>"\$ZERRENDA_PROBA_LANA/instalatu.log"
case " \$* " in *" install "*" python3 "*) ln -sf "$python" "\$ZERRENDA_PROBA_LANA/biluzia/python3" ;; esac
TRESNA
cat >"$lana/biluzia/sudo" <<'TRESNA'
#!/bin/sh
echo "sudo $*" >>"$ZERRENDA_PROBA_LANA/instalatu.log"
exec "$@"
TRESNA
mv "$lana/bin-biluzia-apt-get" "$lana/biluzia/apt-get"
chmod +x "$lana/biluzia/apt-get" "$lana/biluzia/sudo"
# SCRIPT|ARGS|STATUS: run reads the table too, to check its arguments,
# before it hands the install to instalatu.
while IFS='|' read -r skripta argumentuak espero; do
  read -r -a argumentuak <<<"$argumentuak"
  rm -f "$lana/instalatu.log" "$lana/biluzia/python3"
  egoera=0
  env -u CI PATH="$lana/biluzia" ZERRENDA_PROBA_LANA="$lana" ZERRENDA_TAULA="$lana/taula.toml" \
    bash "$erroa/.ci/$skripta" "${argumentuak[@]}" </dev/null >"$lana/stdout" 2>"$lana/stderr" || egoera=$?
  izena="$skripta ${argumentuak[*]} without python3"
  [ "$egoera" -eq "$espero" ] || huts "$izena ended $egoera, not $espero:"$'\n'"$(cat "$lana/stderr")"
  grep -qE '^apt-get install .*python3' "$lana/instalatu.log" 2>/dev/null ||
    huts "$izena did not install it first:"$'\n'"$(cat "$lana/instalatu.log" 2>/dev/null)"
  grep -qxF "$errenkadak" "$lana/stdout" || huts "$izena did not read the table:"$'\n'"$(cat "$lana/stdout")"
done <<'KASUAK'
instalatu|ondo --help|0
run|--help|0
KASUAK

hutsik_ez || exit 1
echo "matrizea, instalatu, errenkada and run: asked for help, their usage and rows on stdout, status 0; a wrong argument, on stderr, status 2; nothing installed, nothing run; without python3, instalatu and run install it first"
