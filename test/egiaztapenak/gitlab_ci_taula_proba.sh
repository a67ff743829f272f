#!/usr/bin/env bash
# gitlab_ci_taula_proba.sh: .gitlab-ci.yml is, byte for byte, what the
# table's reader makes of .ci/taula.toml (taula.py --gitlab). Where it is
# not, the check names the jobs of rows that the file lacks and the jobs
# it has of no row, or else shows where the two differ. First, over a small
# table: the jobs made are each release's own rows (a release row is none,
# an architecture runs where its 'runs' says), each with its row's limit,
# packages and command; and a row added to the table, a job taken out of
# the file or put into it, and a limit changed, each fail the check,
# naming what.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
erroa=$(realpath "$hemen/../..")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
proba_hasi

# lanen_izenak FILE: the names of the jobs of the pipeline FILE, a line
# each, sorted: its keys at the start of a line (quoted or not).
lanen_izenak() {
  sed -n -E 's/^"?([^" #][^"]*)"?:[[:space:]]*$/\1/p' "$1" | grep -vx -e stages -e default -e variables -e workflow | sort
}

# berdina_da TABLE FILE: whether FILE is what taula.py --gitlab makes of
# TABLE; where it is not, one "FAIL: " line that names FILE and says which
# jobs it lacks or has too many, or the first lines that differ.
berdina_da() {
  local taula=$1 fitxategia=$2 espero=$lana/espero.yml faltan gehiegi
  if ! python3 "$erroa/.ci/taula.py" "$taula" --gitlab >"$espero" 2>"$lana/taula.err"; then
    echo "FAIL: $fitxategia cannot be checked: $(cat "$lana/taula.err")"
    return 1
  fi
  ! cmp -s "$espero" "$fitxategia" || return 0
  faltan=$(comm -23 <(lanen_izenak "$espero") <(lanen_izenak "$fitxategia") | paste -sd, - | sed 's/,/, /g')
  gehiegi=$(comm -13 <(lanen_izenak "$espero") <(lanen_izenak "$fitxategia") | paste -sd, - | sed 's/,/, /g')
  printf 'FAIL: %s is not what the table makes (python3 .ci/taula.py %s --gitlab >%s):' "$fitxategia" "$taula" "$fitxategia"
  [ -z "$faltan" ] || printf ' no job for the rows: %s;' "$faltan"
  [ -z "$gehiegi" ] || printf ' jobs of no row: %s;' "$gehiegi"
  if [ -z "$faltan$gehiegi" ]; then
    printf ' it differs thus:\n'
    diff -u "$espero" "$fitxategia" | sed '1,2d' | head -n 20
  else
    echo
  fi
  return 1
}

# A small table of every kind of row: a named one, a release row, and
# architectures, one of which runs on trixie only.
txikia='release = { bookworm = 12, trixie = 13 }
arch = [
  { name = "bat", triplet = "bat-linux-gnu", compiler = "g++-bat", qemu = "qemu-bat", ships = ["bookworm", "trixie"] },
  { name = "portua", triplet = "portua-linux-gnu", compiler = "g++-portua", qemu = "qemu-portua", ships = ["port"], runs = ["trixie"] },
]

[[row]]
each = "release"
limit = 2000
command = "bertsioa @CODENAME@"

[[row]]
name = "ondo"
limit = 90
command = "true"

[[row]]
each = "arch"
limit = 600
command = "echo @NAME@"
'
printf '%s' "$txikia" >"$lana/taula.toml"
python3 "$erroa/.ci/taula.py" "$lana/taula.toml" --gitlab >"$lana/ondo.yml"

izenak=$(lanen_izenak "$lana/ondo.yml" | paste -sd, -)
[ "$izenak" = "bookworm bat,bookworm ondo,trixie bat,trixie ondo,trixie portua" ] ||
  huts "the small table's jobs are '$izenak', not each release's own rows, none of a release row, portua on trixie only"
# A job's lines, as that of the row "ondo" on bookworm must have them.
lana_bookworm_ondo=$(sed -n '/^"bookworm ondo":$/,/^$/p' "$lana/ondo.yml")
while IFS= read -r lerroa; do
  grep -qxF -- "$lerroa" <<<"$lana_bookworm_ondo" || huts "the job 'bookworm ondo' has no line '$lerroa':"$'\n'"$lana_bookworm_ondo"
done <<'LERROAK'
  image: "debian:bookworm"
  timeout: "1m 30s"
    - "bash .ci/instalatu ondo"
    - "bash .ci/errenkada ondo"
    when: always
      - "build/matrizea/ondo.log"
      junit: "build/matrizea/ondo.junit/*.xml"
LERROAK
berdina_da "$lana/taula.toml" "$lana/ondo.yml" >"$lana/irteera" || huts "the small table's own pipeline: $(cat "$lana/irteera")"

# WHAT|EXPECTED: a slip of the table or of its pipeline (kasua below), and
# what the check's line must say.
kasua() {
  cp "$lana/ondo.yml" "$lana/kasua.yml"
  printf '%s' "$txikia" >"$lana/kasua.toml"
  case $1 in
    "a row added") printf '\n[[row]]\nname = "berria"\nlimit = 60\ncommand = "true"\n' >>"$lana/kasua.toml" ;;
    "a job taken out") sed -i '/^"trixie ondo":$/,/^$/d' "$lana/kasua.yml" ;;
    "a job put in") printf '\n"bookworm gehigarria":\n  script: [true]\n' >>"$lana/kasua.yml" ;;
    "a limit changed") sed -i 's/^limit = 90$/limit = 120/' "$lana/kasua.toml" ;;
  esac
}
while IFS='|' read -r zer espero; do
  kasua "$zer"
  if berdina_da "$lana/kasua.toml" "$lana/kasua.yml" >"$lana/irteera" ||
    ! grep -qF "FAIL: $lana/kasua.yml is not what" "$lana/irteera" || ! grep -qF -- "$espero" "$lana/irteera"; then
    huts "$zer: the check does not fail naming the file and saying '$espero'; it said:"$'\n'"$(cat "$lana/irteera")"
  fi
done <<'KASUAK'
a row added|no job for the rows: bookworm berria, trixie berria;
a job taken out|no job for the rows: trixie ondo;
a job put in|jobs of no row: bookworm gehigarria;
a limit changed|-  timeout: "2m"
KASUAK

# The project's own.
berdina_da "$erroa/.ci/taula.toml" "$erroa/.gitlab-ci.yml" || huts_kopurua=$((huts_kopurua + 1))

hutsik_ez || exit 1
echo "gitlab_ci_taula: .gitlab-ci.yml is what taula.py --gitlab makes of the table; a row added, a job taken out or put in, and a limit changed are each named"
