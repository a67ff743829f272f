#!/usr/bin/env bash
# taula_proba.sh: the check matrix's table as .ci/taula.sh reads it. A
# small table that reads whole, and that table with one slip each: a
# misspelt key, a field missing, a value of the wrong type, a release or
# architecture it does not have, a row's name that is not a plain word, a
# second row of one name, a placeholder a template does not fill, and
# what is not TOML. Each slip is refused: taula_irakurri returns 2 after
# one line, which names the file and the row, and says what is wrong. And
# the command mode: an architecture the table does not have is refused.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
erroa=$(realpath "$hemen/../..")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
proba_hasi

oinarria='build = ["bash"]
release = { bookworm = 12, trixie = 13 }
testing = { forky = 14 }
arch = [
  { name = "bat", triplet = "bat-linux-gnu", compiler = "g++-bat", qemu = "qemu-bat", ships = ["bookworm"] },
]

[[row]]
name = "ondo"
limit = 60
command = "true"

[[row]]
each = "arch"
limit = 60
command = "echo @NAME@"

[[row]]
name = "azkena"
limit = 60
packages = ["bash"]
command = "true"
'

# irakurri TABLE_TEXT: the text, as a table, read; its status into
# $egoera, what it said into $lana/stderr, the rows into $errenkadak.
irakurri() {
  printf '%s' "$1" >"$lana/taula.toml"
  egoera=0
  errenkadak=$(ZERRENDA_TAULA="$lana/taula.toml" ZERRENDA_BERTSIOA=bookworm bash -c \
    '. "$1/.ci/taula.sh" && taula_irakurri && echo "${errenkadak[*]}"' _ "$erroa" 2>"$lana/stderr") || egoera=$?
}

irakurri "$oinarria"
if [ "$egoera" -ne 0 ] || [ "$errenkadak" != "ondo bat azkena" ]; then
  huts "the table without a slip: status $egoera, rows '$errenkadak':"$'\n'"$(cat "$lana/stderr")"
fi

# WHERE|WHAT|TEXT|SLIP: TEXT of the table put for SLIP (\n a line's end),
# refused at WHERE, saying WHAT.
while IFS='|' read -r non zer testua okerra; do
  [ -n "$non" ] || continue
  testua=$(printf '%b' "$testua") okerra=$(printf '%b' "$okerra")
  case $oinarria in *"$testua"*) ;; *) huts "the case '$zer' changes nothing of the table"; continue ;; esac
  irakurri "${oinarria/"$testua"/"$okerra"}"
  if [ "$egoera" -ne 2 ] || [ "$(wc -l <"$lana/stderr")" -ne 1 ] ||
    ! grep -qF "$lana/taula.toml: $non: $zer" "$lana/stderr"; then
    huts "'$okerra' for '$testua': status $egoera, not 2 after one line '$lana/taula.toml: $non: $zer...'; it said:"$'\n'"$(cat "$lana/stderr")"
  fi
done <<'KASUAK'
row 'ondo'|unknown key 'limt'|limit = 60\ncommand = "true"\n\n[[row]]\neach|limt = 60\ncommand = "true"\n\n[[row]]\neach
row 'azkena'|no 'command'|packages = ["bash"]\ncommand = "true"|packages = ["bash"]
row 'ondo'|'limit' is a whole number of seconds|name = "ondo"\nlimit = 60|name = "ondo"\nlimit = "60"
row 'ondo'|'limit' is a whole number of seconds|name = "ondo"\nlimit = 60|name = "ondo"\nlimit = 0
row 'ondo'|'limit' is a whole number of seconds|name = "ondo"\nlimit = 60|name = "ondo"\nlimit = true
row 'azkena'|'packages' is a list of strings|packages = ["bash"]|packages = "bash"
row 'azkena'|'bash?' in 'packages' is no package's name|packages = ["bash"]|packages = ["bash?"]
row 'ondo'|'command' is a string, not empty|name = "ondo"\nlimit = 60\ncommand = "true"|name = "ondo"\nlimit = 60\ncommand = ""
row 'ondo'|'command' is a string, not empty|name = "ondo"\nlimit = 60\ncommand = "true"|name = "ondo"\nlimit = 60\ncommand = "true\\u0000"
arch 'bat'|'bookwrom' in 'ships' is no release of the table, nor 'port'|ships = ["bookworm"]|ships = ["bookwrom"]
arch 'bat'|'trixi' in 'runs' is no supported release|ships = ["bookworm"]|ships = ["bookworm"], runs = ["trixi"]
arch 'bat'|'forky' in 'runs' is no supported release|ships = ["bookworm"]|ships = ["bookworm"], runs = ["forky"]
arch 'bat'|unknown key 'qmeu'|qemu = |qmeu = 
arch 'bat'|no 'triplet'|triplet = "bat-linux-gnu", |
arch 'bat'|'ships' is a list of strings|ships = ["bookworm"]|ships = "bookworm"
arch 'bat'|'triplet' is a word|"bat-linux-gnu"|"bat linux"
release 'bookworm'|'number' is a whole number|bookworm = 12|bookworm = "12"
the table|unknown key 'biuld'|build = |biuld = 
row 'on do'|'on do' is no row's name|name = "ondo"|name = "on do"
row '-ondo'|'-ondo' is no row's name|name = "ondo"|name = "-ondo"
row 'oker]==]ra'|'oker]==]ra' is no row's name|name = "ondo"|name = "oker]==]ra"
row 'ondo'|a second row named 'ondo'|name = "azkena"|name = "ondo"
row 'bat'|a second row named 'bat'|name = "azkena"|name = "bat"
arch 'bat'|a second architecture of that name|qemu = "qemu-bat", ships = ["bookworm"] },|qemu = "qemu-bat", ships = ["bookworm"] },\n  { name = "bat", triplet = "b-linux-gnu", compiler = "g++-b", ships = [] },
row 2 (each = 'arch')|'@NAEM@' in 'command' stands for nothing here|echo @NAME@|echo @NAEM@
row 2 (each = 'arches')|'each' is "release" or "arch"|each = "arch"|each = "arches"
row 'bi'|'@NAME@' in 'command' stands for nothing here|each = "arch"|name = "bi"
the table|architectures, but no row of each = "arch"|each = "arch"\nlimit = 60\ncommand = "echo @NAME@"|name = "bi"\nlimit = 60\ncommand = "true"
row 3 (each = 'arch')|a second row of each = 'arch'|name = "azkena"|each = "arch"
row 'ondo'|a row has either a 'name' or an 'each'|name = "ondo"|name = "ondo"\neach = "arch"
row 3|a row has either a 'name' or an 'each'|name = "azkena"\n|
not TOML|Expected newline or end of document after a statement (at line 10|limit = 60|limit = 60 60
not TOML|Cannot overwrite a value (at line 11|limit = 60|limit = 60\nlimit = 61
KASUAK

# The command mode, asked of an architecture the table does not have.
egoera=0

printf '%s' "$oinarria" >"$lana/taula.toml"
egoera=0
ZERRENDA_TAULA="$lana/taula.toml" bash "$erroa/.ci/taula.sh" arch bta >/dev/null 2>"$lana/stderr" || egoera=$?
if [ "$egoera" -ne 2 ] || ! grep -qF "$lana/taula.toml: no architecture 'bta'" "$lana/stderr"; then
  huts "taula.sh arch bta: status $egoera:"$'\n'"$(cat "$lana/stderr")"
fi
[ "$(ZERRENDA_TAULA="$lana/taula.toml" bash "$erroa/.ci/taula.sh" arch bat)" = "bat-linux-gnu qemu-bat" ] ||
  huts "taula.sh arch bat does not give its triplet and emulator"

hutsik_ez || exit 1
echo "taula.sh: a whole table read; each slip of it refused in one line naming the file and the row"
