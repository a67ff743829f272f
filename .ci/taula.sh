# shellcheck shell=bash
# taula.sh: the check matrix's table (.ci/taula.toml, whose head comment is
# its grammar) for bash. .ci/taula.py reads and checks it, and makes the
# rows; this hands its records to bash, as data.
#
# Sourced (by .ci/matrizea, .ci/instalatu, .ci/errenkada and the rows'
# scripts), taula_irakurri fills
#   eraikitzeko        the packages the release build needs (an array);
#   matrizearenak      the packages the matrix itself needs (an array);
#   errenkadak         every row of this machine's matrix, in the table's
#                      order (an array);
#   agindua[ROW]       the command the row runs from the sources' root;
#   paketeak[ROW]      the packages it needs, the build's and the
#                      matrix's included;
#   aukerakoak[ROW]    those of them that only some of its tests need: without
#                      them the row runs, and those tests say SKIP;
#   muga[ROW]          its time limit, in seconds;
#   oharra[ROW]        what its result should add (empty for most rows);
#   bertsio_errenkadak the rows that run the matrix on another release;
#   bertsio_zenbakia[CODENAME]  each release's number, the one in the
#                      making's too;
#   bertsio_hau        this machine's Debian release (its codename, as
#                      debian_bertsioa gives it: ZERRENDA_BERTSIOA names
#                      another);
#   tripleta[ARCH], qemua[ARCH]   each architecture's triplet and emulator
#                      ("-" where nothing here can run its programs);
#   deb_arkitekturak   the architectures this release ships, for which the
#                      package's row cross-builds;
#   beste_nonbait[ARCH]  for an architecture whose row runs on other
#                      releases only, which ones: it has no row here;
# or returns 2 after one line that says what of which row cannot be read
# (python3 missing too): a table that is half read must not run as if it
# were whole. ZERRENDA_TAULA names another table (the matrix's own tests
# give it small ones).
#
# Run as a command, it answers a question for the scripts and CMake files
# that would rather not hold its variables:
#   bash .ci/taula.sh arch NAME   prints NAME's triplet and emulator;
#   bash .ci/taula.sh deb-arch    prints, a line each, the name, triplet and
#                                 emulator of every architecture this
#                                 release ships;
#   bash .ci/taula.sh limit ROW   prints ROW's time limit, in seconds.

# The release this machine runs is decided once, by debian_bertsioa.
# shellcheck source=../test/egiaztapenak/lagungarriak.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../test/egiaztapenak/lagungarriak.sh"

# shellcheck disable=SC2034 # the tables are for the scripts that source this
taula_irakurri() {
  local hemen fitxategia aldagaia gakoa balioa osoa=""
  hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
  fitxategia=${ZERRENDA_TAULA:-$hemen/taula.toml}
  eraikitzeko=()
  matrizearenak=()
  errenkadak=()
  bertsio_errenkadak=()
  deb_arkitekturak=()
  declare -gA agindua=() paketeak=() aukerakoak=() oharra=() muga=() bertsio_zenbakia=() tripleta=() qemua=()
  declare -gA beste_nonbait=()
  # An os-release that names no codename names none of the table's
  # releases.
  # shellcheck disable=SC2119 # this machine's os-release
  bertsio_hau=$(debian_bertsioa) || bertsio_hau=
  command -v python3 >/dev/null 2>&1 ||
    { echo "$fitxategia: cannot be read without python3 (bash .ci/instalatu build installs it)" >&2; return 2; }
  # Each record is VARIABLE, KEY and VALUE, each ended by a NUL; the last
  # one, "osoa", says the reader got to the end.
  while IFS= read -r -d '' aldagaia && IFS= read -r -d '' gakoa && IFS= read -r -d '' balioa; do
    case $aldagaia in
      eraikitzeko) eraikitzeko+=("$balioa") ;;
      matrizearenak) matrizearenak+=("$balioa") ;;
      errenkadak) errenkadak+=("$balioa") ;;
      bertsio_errenkadak) bertsio_errenkadak+=("$balioa") ;;
      deb_arkitekturak) deb_arkitekturak+=("$balioa") ;;
      agindua) agindua[$gakoa]=$balioa ;;
      paketeak) paketeak[$gakoa]=$balioa ;;
      aukerakoak) aukerakoak[$gakoa]=$balioa ;;
      oharra) oharra[$gakoa]=$balioa ;;
      muga) muga[$gakoa]=$balioa ;;
      bertsio_zenbakia) bertsio_zenbakia[$gakoa]=$balioa ;;
      tripleta) tripleta[$gakoa]=$balioa ;;
      qemua) qemua[$gakoa]=$balioa ;;
      beste_nonbait) beste_nonbait[$gakoa]=$balioa ;;
      osoa) osoa=1 ;;
      *) echo "$fitxategia: .ci/taula.py wrote an unknown record '$aldagaia'" >&2; return 2 ;;
    esac
  done < <(python3 "$hemen/taula.py" "$fitxategia" "$bertsio_hau")
  # The reader has said why, on stderr.
  [ -n "$osoa" ] || return 2
}

# argumentuak_egiaztatu USAGE WORDS ARG...: the arguments of a script that
# takes rows (the table read first). Asked for help (an ARG -h or --help),
# it prints USAGE and the rows on stdout, and the script ends 0; at an ARG
# that is neither a row nor one of WORDS, it says so, with USAGE and the
# rows, on stderr, and the script ends 2.
argumentuak_egiaztatu() {
  local erabilera=$1 hitza argumentua
  local -a hitzak
  read -r -a hitzak <<<"$2"
  shift 2
  for argumentua; do
    case $argumentua in -h | --help) erabilera_idatzi "$erabilera"; exit 0 ;; esac
  done
  for argumentua; do
    for hitza in "${hitzak[@]}"; do
      [ "$argumentua" != "$hitza" ] || continue 2
    done
    [ -z "$argumentua" ] || [ -z "${agindua[$argumentua]+x}" ] || continue
    { echo "$0: no row '$argumentua'"; erabilera_idatzi "$erabilera"; } >&2
    exit 2
  done
}
# erabilera_idatzi USAGE: USAGE, then the rows of the table.
erabilera_idatzi() {
  printf '%s\nthe rows are: %s\n' "$1" "${errenkadak[*]}"
}

# falta_diren_paketeak PACKAGE...: prints, one a line, those of the
# packages that dpkg does not hold installed for this machine's
# architecture (or all): a copy of another architecture, such as
# cross-building installs beside the machine's own, does not count. A name
# that an installed package provides counts as
# installed: a newer release may give a package under another name
# (qemu-user provides qemu-user-static).
falta_diren_paketeak() {
  local jatorrizkoa paketea egoerak emanak
  jatorrizkoa=$(dpkg --print-architecture)
  emanak=" $(dpkg-query -W -f='${Architecture} ${db:Status-Status} ${Provides}\n' 2>/dev/null |
    awk -v j="$jatorrizkoa" '($1 == j || $1 == "all") && $2 == "installed" {
      for (i = 3; i <= NF; i++) { sub(/,$/, "", $i); if ($i !~ /^[(=<>]/ && $i !~ /[)]$/) print $i } }' |
    sort -u | paste -sd' ' -) "
  for paketea in "$@"; do
    egoerak=$(dpkg-query -W -f='${Architecture} ${db:Status-Status}\n' "$paketea" 2>/dev/null |
      awk -v j="$jatorrizkoa" '$1 == j || $1 == "all" {print $2}' || true)
    case $emanak in *" $paketea "*) egoerak=installed ;; esac
    grep -qx installed <<<"$egoerak" || echo "$paketea"
  done
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  taula_irakurri
  case "${1:-} ${2:+x}" in
    "arch x")
      [ -n "${tripleta[$2]+x}" ] || { echo "${ZERRENDA_TAULA:-$(dirname "$0")/taula.toml}: no architecture '$2'" >&2; exit 2; }
      echo "${tripleta[$2]} ${qemua[$2]}"
      ;;
    "limit x")
      [ -n "${muga[$2]+x}" ] || { echo "${ZERRENDA_TAULA:-$(dirname "$0")/taula.toml}: no row '$2'" >&2; exit 2; }
      echo "${muga[$2]}"
      ;;
    "deb-arch ")
      for izena in "${deb_arkitekturak[@]}"; do
        echo "$izena ${tripleta[$izena]} ${qemua[$izena]}"
      done
      ;;
    *)
      echo "usage: $0 arch NAME | deb-arch | limit ROW" >&2
      exit 2
      ;;
  esac
fi
