# shellcheck shell=bash
# taula.sh: the one reader of .ci/taula.txt, the table of the check matrix.
#
# Sourced (by .ci/matrizea, .ci/instalatu and the rows' scripts), it reads
# the table into
#   eraikitzeko        the packages the release build needs (an array);
#   matrizearenak      the packages the matrix itself needs (an array);
#   errenkadak         every row of this machine's matrix, in the table's
#                      order (an array);
#   agindua[ROW]       the command the row runs from the sources' root;
#   paketeak[ROW]      the packages it needs, the build's and the
#                      matrix's included;
#   aukerakoak[ROW]    those of them that only some of its tests need
#                      (marked NAME? in the table): without them the row
#                      runs, and those tests say SKIP;
#   muga[ROW]          its time limit, in seconds;
#   oharra[ROW]        what its result should add (empty for most rows);
#   bertsio_errenkadak the rows that run the matrix on another release;
#   bertsio_hau        this machine's Debian release (its codename, as
#                      debian_bertsioa gives it: ZERRENDA_BERTSIOA names
#                      another);
#   tripleta[ARCH], qemua[ARCH]   each architecture's triplet and emulator
#                      ("-" where nothing here can run its programs);
#   deb_arkitekturak   the architectures this release ships, for which the
#                      package's row cross-builds;
#   beste_nonbait[ARCH]  for an architecture whose row runs on other
#                      releases only, which ones: it has no row here;
# and returns 2, saying where, at the first line it cannot read: a table
# that is half read must not run as if it were whole. ZERRENDA_TAULA names
# another table (the matrix's own tests give it small ones).
#
# Run as a command, it answers a question for the scripts and CMake files
# that would rather not hold its variables:
#   bash .ci/taula.sh arch NAME   prints NAME's triplet and emulator;
#   bash .ci/taula.sh deb-arch    prints, a line each, the name, triplet and
#                                 emulator of every architecture this
#                                 release ships.

# The release this machine runs is decided once, by debian_bertsioa.
# shellcheck source=../test/egiaztapenak/lagungarriak.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../test/egiaztapenak/lagungarriak.sh"

# shellcheck disable=SC2034 # the tables are for the scripts that source this
taula_irakurri() {
  local fitxategia lerroa zenbakia=0 mota izena zatiak=() i
  local -a arkuak=() txantiloiak=()
  local -A arku_lerroa=() txantiloia=() jatorrizkoa=()
  fitxategia=${ZERRENDA_TAULA:-$(dirname "$(realpath "${BASH_SOURCE[0]}")")/taula.txt}
  eraikitzeko=()
  matrizearenak=()
  errenkadak=()
  bertsio_errenkadak=()
  deb_arkitekturak=()
  declare -gA agindua=() paketeak=() aukerakoak=() oharra=() muga=() bertsio_zenbakia=() tripleta=() qemua=()
  declare -gA beste_nonbait=() proba_bertsioa=()
  # An os-release that names no codename names none of the table's
  # releases.
  # shellcheck disable=SC2119 # this machine's os-release
  bertsio_hau=$(debian_bertsioa) || bertsio_hau=

  okerra() {  # okerra MESSAGE: the table cannot be read on; says where
    echo "$fitxategia:$zenbakia: $1: $lerroa" >&2
    return 2
  }
  # The fields of a line: split at '|', the white space around each taken
  # off. The last field of a line that has a command is the command, and
  # may itself hold '|' (a pipe): the fields past FIELDS are joined back.
  zatitu() {  # zatitu LINE FIELDS
    local zatia
    zatiak=()
    # read drops one empty field at the end: the '|' added keeps it.
    IFS='|' read -r -a zatiak <<<"$1|"
    if [ "${#zatiak[@]}" -gt "$2" ]; then
      local IFS='|'
      zatiak=("${zatiak[@]:0:$2-1}" "${zatiak[*]:$2-1}")
    fi
    for i in "${!zatiak[@]}"; do
      zatia=${zatiak[i]}
      zatia=${zatia#"${zatia%%[![:space:]]*}"}
      zatiak[i]=${zatia%"${zatia##*[![:space:]]}"}
    done
    [ "${#zatiak[@]}" -eq "$2" ] || okerra "$2 fields wanted, ${#zatiak[@]} found"
  }
  segundoak() {  # segundoak TEXT: a time limit is a whole number of seconds
    case $1 in '' | *[!0-9]* | 0) okerra "the time limit '$1' is not a number of seconds" ;; esac
  }
  gehitu() {  # gehitu NAME LIMIT PACKAGES COMMAND [NOTE]
    local paketea bereak=() aukerakoenak=() hitzak=()
    [ -z "${agindua[$1]+x}" ] || okerra "a second row named '$1'" || return
    # A row's name is a word, which the matrix may write as it stands.
    case $1 in '' | [!A-Za-z0-9]* | *[!A-Za-z0-9._-]*) okerra "'$1' is no row's name: letters, digits, '.', '_' and '-'" || return ;; esac
    [ -n "$4" ] || okerra "row '$1' has no command" || return
    read -r -a hitzak <<<"$3"
    for paketea in "${hitzak[@]}"; do
      case $paketea in
        ?*'?') bereak+=("${paketea%'?'}") aukerakoenak+=("${paketea%'?'}") ;;
        *'?'*) okerra "'$paketea' is no package's name" || return ;;
        *) bereak+=("$paketea") ;;
      esac
    done
    errenkadak+=("$1")
    muga[$1]=$2
    paketeak[$1]="${eraikitzeko[*]} ${matrizearenak[*]} ${bereak[*]}"
    aukerakoak[$1]="${aukerakoenak[*]}"
    agindua[$1]=$4
    oharra[$1]=${5:-}
  }

  # First every line is read and checked; the rows made from templates
  # (the other releases', the architectures') are made once all of it is
  # known, so that the order of the lines changes the order of the rows
  # alone.
  [ -r "$fitxategia" ] || { echo "$fitxategia: cannot be read" >&2; return 2; }
  while IFS= read -r lerroa || [ -n "$lerroa" ]; do
    zenbakia=$((zenbakia + 1))
    case $lerroa in '#'* | '') continue ;; esac
    jatorrizkoa[$zenbakia]=$lerroa
    read -r mota izena <<<"${lerroa%%|*}"
    case $mota in
      build)
        zatitu "$lerroa" 2 || return
        read -r -a eraikitzeko <<<"${zatiak[1]}"
        ;;
      matrix)
        zatitu "$lerroa" 2 || return
        read -r -a matrizearenak <<<"${zatiak[1]}"
        ;;
      row)
        zatitu "$lerroa" 4 || return
        segundoak "${zatiak[1]}" || return
        errenkadak+=("row $zenbakia")
        txantiloia["row $zenbakia"]="$izena|${zatiak[1]}|${zatiak[2]}|${zatiak[3]}"
        ;;
      release | testing)
        zatitu "$lerroa" 2 || return
        bertsio_zenbakia[$izena]=${zatiak[1]}
        [ "$mota" = release ] || proba_bertsioa[$izena]=1
        ;;
      release-row | cross | cross-build)
        zatitu "$lerroa" 4 || return
        segundoak "${zatiak[1]}" || return
        [ -z "${txantiloia[$mota]+x}" ] || okerra "a second '$mota' line" || return
        txantiloia[$mota]="${zatiak[1]}|${zatiak[2]}|${zatiak[3]}"
        [ "$mota" != release-row ] || errenkadak+=("release-row")
        ;;
      arch)
        zatitu "$lerroa" 6 || return
        if [ -z "$izena" ] || [ -z "${zatiak[1]}" ] || [ -z "${zatiak[2]}" ] || [ -z "${zatiak[3]}" ]; then
          okerra "an architecture needs a name, a triplet, a compiler's package and an emulator (or -)"
          return
        fi
        arkuak+=("$izena")
        arku_lerroa[$izena]="${zatiak[1]}|${zatiak[2]}|${zatiak[3]}|${zatiak[4]}|${zatiak[5]}|$zenbakia"
        errenkadak+=("arch $izena")
        ;;
      *) okerra "a line of unknown kind '$mota'" || return ;;
    esac
  done <"$fitxategia"
  [ "${#arkuak[@]}" -eq 0 ] || [ -n "${txantiloia[cross]+x}" ] || {
    zenbakia=0 lerroa="arch ${arkuak[0]}"
    okerra "architectures, but no 'cross' line to make their rows"
    return
  }
  [ -n "${txantiloia[cross-build]+x}" ] || txantiloia[cross-build]=${txantiloia[cross]:-}

  # The rows, in the table's order.
  local -a lerroak=("${errenkadak[@]}")
  errenkadak=()
  local zati_muga zati_paketeak zati_agindua triplet qemu ematen_dute bertsioa ohar
  for lerroa in "${lerroak[@]}"; do
    case $lerroa in
      row\ *)
        # A fault found now is told at the row's own line.
        zenbakia=${lerroa#row }
        IFS='|' read -r izena zati_muga zati_paketeak zati_agindua <<<"${txantiloia[$lerroa]}"
        lerroa=${jatorrizkoa[$zenbakia]}
        gehitu "$izena" "$zati_muga" "$zati_paketeak" "$zati_agindua" || return
        ;;
      release-row)
        IFS='|' read -r zati_muga zati_paketeak zati_agindua <<<"${txantiloia[release-row]}"
        # The other releases' rows come first: they are the longest.
        for bertsioa in "${!bertsio_zenbakia[@]}"; do
          if [ "$bertsioa" = "$bertsio_hau" ] || [ -n "${proba_bertsioa[$bertsioa]+x}" ]; then
            continue
          fi
          bertsio_errenkadak+=("$bertsioa")
          gehitu "$bertsioa" "$zati_muga" "$zati_paketeak" "${zati_agindua//@CODENAME@/$bertsioa}" || return
        done
        ;;
      arch\ *)
        izena=${lerroa#arch }
        local konpiladorea ematen_dute ibiltzen_da lerro_zenbakia txantiloi_izena=cross
        IFS='|' read -r triplet konpiladorea qemu ematen_dute ibiltzen_da lerro_zenbakia <<<"${arku_lerroa[$izena]}"
        tripleta[$izena]=$triplet
        qemua[$izena]=$qemu
        # Every release named is one of the table's: a misspelt one would
        # leave the row out everywhere, or name it shipped where it is not.
        zenbakia=$lerro_zenbakia lerroa=${jatorrizkoa[$lerro_zenbakia]}
        for bertsioa in $ematen_dute; do
          [ "$bertsioa" = port ] || [ -n "${bertsio_zenbakia[$bertsioa]+x}" ] ||
            okerra "'$bertsioa' is no release of the table, nor 'port'" || return
        done
        for bertsioa in $ibiltzen_da; do
          [ -n "${bertsio_zenbakia[$bertsioa]+x}" ] && [ -z "${proba_bertsioa[$bertsioa]+x}" ] ||
            okerra "a row runs on a supported release, not on '$bertsioa'" || return
        done
        # An architecture whose row runs on other releases only (their
        # compiler, C library or emulator can, this one's cannot) has no
        # row here; which ones is kept, for the matrix to say.
        if [ -n "$ibiltzen_da" ]; then
          case " $ibiltzen_da " in
            *" $bertsio_hau "*) ;;
            *)
              beste_nonbait[$izena]=$ibiltzen_da
              continue
              ;;
          esac
        fi
        # Nothing here runs its programs: it is built, with its tests, but
        # not run.
        [ "$qemu" != - ] || txantiloi_izena=cross-build
        IFS='|' read -r zati_muga zati_paketeak zati_agindua <<<"${txantiloia[$txantiloi_izena]}"
        zati_agindua=${zati_agindua//@NAME@/$izena}
        zati_agindua=${zati_agindua//@TRIPLET@/$triplet}
        zati_agindua=${zati_agindua//@COMPILER@/$konpiladorea}
        zati_paketeak=${zati_paketeak//@NAME@/$izena}
        zati_paketeak=${zati_paketeak//@TRIPLET@/$triplet}
        zati_paketeak=${zati_paketeak//@COMPILER@/$konpiladorea}
        ohar=$(arku_oharra "$izena" "$ematen_dute")
        if [ "$qemu" = - ]; then
          ohar="built only: no emulator here runs $izena programs${ohar:+; $ohar}"
        fi
        zenbakia=$lerro_zenbakia
        gehitu "$izena" "$zati_muga" "${zati_paketeak//@QEMU@/$qemu}" "${zati_agindua//@QEMU@/$qemu}" "$ohar" || return
        # The package's row cross-builds for the architectures this
        # release ships, in clean roots that bring their own toolchains.
        case " $ematen_dute " in *" $bertsio_hau "*) deb_arkitekturak+=("$izena") ;; esac
        ;;
    esac
  done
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

# arku_oharra NAME SHIPS: empty when this release ships architecture
# NAME, else who does, for the row's result to say: the releases that ship
# it as a release architecture, or "port", Debian's ports, which build it
# outside any release.
arku_oharra() {
  local bertsioa zerrenda="" portua=""
  case " $2 " in *" $bertsio_hau "*) return 0 ;; esac
  for bertsioa in $2; do
    if [ "$bertsioa" = port ]; then
      portua=1
      continue
    fi
    zerrenda+="${zerrenda:+, }${bertsio_zenbakia[$bertsioa]:-?} ($bertsioa${proba_bertsioa[$bertsioa]:+, testing})"
  done
  if [ -n "$zerrenda" ]; then
    echo "Debian ships $1 in $zerrenda only${portua:+; before that, a port}"
  elif [ -n "$portua" ]; then
    echo "a Debian port: built outside any release"
  else
    echo "no Debian release ships $1"
  fi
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
      [ -n "${tripleta[$2]+x}" ] || { echo "$0: no architecture '$2' in the table" >&2; exit 2; }
      echo "${tripleta[$2]} ${qemua[$2]}"
      ;;
    "deb-arch ")
      for izena in "${deb_arkitekturak[@]}"; do
        echo "$izena ${tripleta[$izena]} ${qemua[$izena]}"
      done
      ;;
    *)
      echo "usage: $0 arch NAME | deb-arch" >&2
      exit 2
      ;;
  esac
fi
