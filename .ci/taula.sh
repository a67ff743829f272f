# shellcheck shell=bash
# Sourced by .ci/matrizea, .ci/instalatu and the release row: reads
# .ci/taula.txt, the one table of the check matrix, into
#   eraikitzeko        the packages the release build needs (an array);
#   errenkadak         every row of this machine's matrix, in the table's
#                      order (an array);
#   agindua[ROW]       the command the row runs from the sources' root;
#   paketeak[ROW]      the packages it needs, the build's included;
#   oharra[ROW]        what its result should add (empty for most rows);
#   bertsio_errenkadak the rows that run the matrix on another release;
#   bertsio_hau        this machine's Debian release (its codename);
#   deb_proba_arkitekturak  the architectures the package is cross-built
#                      for with its tests.
# The packages of other architectures that the package's row needs
# (NAME:ARCH) are among its packages.

# shellcheck disable=SC2034 # the tables are for the scripts that source this
taula_irakurri() {
  local fitxategia taula_karpeta lerroa mota izena zatiak
  local bertsioa bertsio_agindua="" bertsio_paketeak="" arku_agindua="" arku_paketeak=""
  local tripleta qemu ematen_dute agindu paketeen deb_arkua="" deb_arku_probak="" arkua
  taula_karpeta=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
  fitxategia=$taula_karpeta/taula.txt
  eraikitzeko=()
  errenkadak=()
  bertsio_errenkadak=()
  deb_proba_arkitekturak=()
  declare -gA agindua=() paketeak=() oharra=() bertsio_zenbakia=()
  bertsio_hau=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")

  # Whitespace around '|' and at either end of a field is not part of it.
  zatitu() {
    local i zatia
    zatiak=()
    IFS='|' read -r -a zatiak <<<"$1"
    for i in "${!zatiak[@]}"; do
      zatia=${zatiak[i]}
      zatia=${zatia#"${zatia%%[![:space:]]*}"}
      zatiak[i]=${zatia%"${zatia##*[![:space:]]}"}
    done
  }
  gehitu() {  # gehitu NAME COMMAND PACKAGES [NOTE]
    errenkadak+=("$1")
    agindua[$1]=$2
    paketeak[$1]="${eraikitzeko[*]} $3"
    oharra[$1]=${4:-}
  }

  while IFS= read -r lerroa || [ -n "$lerroa" ]; do
    case $lerroa in '#'* | '') continue ;; esac
    zatitu "$lerroa"
    read -r mota izena <<<"${zatiak[0]}"
    case $mota in
      build) read -r -a eraikitzeko <<<"${zatiak[1]}" ;;
      row) gehitu "$izena" "${zatiak[2]}" "${zatiak[1]}" ;;
      release) bertsio_zenbakia[$izena]=${zatiak[1]} ;;
      release-row)
        bertsio_paketeak=${zatiak[1]}
        bertsio_agindua=${zatiak[2]}
        # The other releases' rows come first: they are the longest.
        for bertsioa in "${!bertsio_zenbakia[@]}"; do
          [ "$bertsioa" != "$bertsio_hau" ] || continue
          bertsio_errenkadak+=("$bertsioa")
          gehitu "$bertsioa" "${bertsio_agindua//@CODENAME@/$bertsioa}" "$bertsio_paketeak"
        done
        ;;
      deb-arch) deb_arkua=${zatiak[1]} ;;
      deb-arch-tests)
        read -r -a deb_proba_arkitekturak <<<"$izena"
        deb_arku_probak=${zatiak[1]}
        ;;
      cross)
        arku_paketeak=${zatiak[1]}
        arku_agindua=${zatiak[2]}
        ;;
      arch)
        tripleta=${zatiak[1]} qemu=${zatiak[2]} ematen_dute=${zatiak[3]}
        agindu=${arku_agindua//@NAME@/$izena}
        paketeen=${arku_paketeak//@TRIPLET@/$tripleta}
        local oharra_hau="" bertsioa_izenaz
        case " $ematen_dute " in
          *" $bertsio_hau "*) ;;
          *)
            oharra_hau="Debian releases $izena in"
            for bertsioa_izenaz in $ematen_dute; do
              oharra_hau+=" ${bertsio_zenbakia[$bertsioa_izenaz]:-?} ($bertsioa_izenaz)"
            done
            oharra_hau+=" only"
            ;;
        esac
        gehitu "$izena" "${agindu//@TRIPLET@/$tripleta}" "${paketeen//@QEMU@/$qemu}" "$oharra_hau"
        # The package's row cross-builds for the architectures this
        # release ships.
        if [ -z "$oharra_hau" ] && [ -n "${paketeak[deb]+x}" ]; then
          paketeak[deb]+=" ${deb_arkua//@NAME@/$izena}"
          for arkua in "${deb_proba_arkitekturak[@]}"; do
            [ "$arkua" != "$izena" ] || paketeak[deb]+=" ${deb_arku_probak//@NAME@/$izena}"
          done
        fi
        ;;
      *)
        echo "$fitxategia: a line of unknown kind '$mota': $lerroa" >&2
        return 2
        ;;
    esac
  done <"$fitxategia"
}
taula_irakurri

# falta_diren_paketeak PACKAGE...: prints, one a line, those of the
# packages that dpkg does not hold installed. A name without an
# architecture means this machine's (or all): a copy of another
# architecture, such as cross-building installs beside the machine's own,
# does not count.
falta_diren_paketeak() {
  local jatorrizkoa paketea egoerak
  jatorrizkoa=$(dpkg --print-architecture)
  for paketea in "$@"; do
    case $paketea in
      *:*) egoerak=$(dpkg-query -W -f='${db:Status-Status}\n' "$paketea" 2>/dev/null || true) ;;
      *)
        egoerak=$(dpkg-query -W -f='${Architecture} ${db:Status-Status}\n' "$paketea" 2>/dev/null |
          awk -v j="$jatorrizkoa" '$1 == j || $1 == "all" {print $2}' || true)
        ;;
    esac
    grep -qx installed <<<"$egoerak" || echo "$paketea"
  done
}
