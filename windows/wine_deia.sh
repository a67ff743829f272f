# shellcheck shell=bash
# wine_deia.sh, sourced: wine_deia COMMAND... runs a wine command (wine,
# wineboot, wineserver) with TMPDIR taken out of its environment.
#
# Debian's wine makes the folder of its server's socket as wine-XXXXXX in
# /run/user/UID when that exists, otherwise in $TMPDIR or /tmp, and keeps
# its name in the prefix's file `wineserver`. wine 10 as Debian 13 ships it
# then frees the very string getenv("TMPDIR") returned: every wine process,
# wineboot and wineserver included, aborts with "free(): invalid pointer"
# whenever TMPDIR is set, to any folder. Without TMPDIR the socket's folder
# is /tmp/wine-XXXXXX, one per prefix, which wine makes, owns and reuses,
# as upstream wine, which never reads TMPDIR, keeps /tmp/.wine-UID. wine
# writes nothing else there: the prefix, wine's HOME and the Windows TEMP
# (a folder of the prefix) stay in the build tree, and the scripts' own
# temporary folders stay under TMPDIR.
wine_deia() {
  env -u TMPDIR "$@"
}

# Where wine can reach the build tree by no path it takes, the configure
# says why in ZERRENDA_WINE_EZIN (windows/CMakeLists.txt): every wine test
# ends here, saying so (saltatu: under CI, failed).
if [ -n "${ZERRENDA_WINE_EZIN:-}" ]; then
  # shellcheck source=../test/egiaztapenak/lagungarriak.sh
  . "$(dirname "${BASH_SOURCE[0]}")/../test/egiaztapenak/lagungarriak.sh"
  saltatu "$ZERRENDA_WINE_EZIN"
fi

# wine_socketa_kendu PREFIX: stops PREFIX's server and removes the folder
# of its socket, which wine makes outside the build tree (/tmp/wine-XXXXXX)
# and names in PREFIX's file `wineserver`; nothing where PREFIX names none.
wine_socketa_kendu() {
  local izena_fitxategia=$1/wineserver izena karpeta
  [ -f "$izena_fitxategia" ] || return 0
  WINEPREFIX=$1 wine_deia wineserver -k 2>/dev/null || true
  WINEPREFIX=$1 wine_deia wineserver -w 2>/dev/null || true
  izena=$(cat "$izena_fitxategia")
  case $izena in
    wine-??????) ;;
    *) echo "FAIL: $izena_fitxategia names '$izena', not a folder wine-XXXXXX"; return 1 ;;
  esac
  karpeta=/tmp/$izena
  if [ -d "$karpeta" ] && [ -O "$karpeta" ]; then
    rm -rf "$karpeta"
  fi
  [ ! -e "$karpeta" ] || { echo "FAIL: $karpeta is still there"; return 1; }
  echo "wineserver stopped; $karpeta removed"
}

# wine_abiatu OUT ERR COMMAND...: runs COMMAND (wine_deia), its standard
# output in the file OUT ("-": where the caller's goes) and its standard
# error in the file ERR. When wine itself could not start, it says so on
# this script's standard output and runs COMMAND once more; its status is
# the last run's. A failure of the program itself is never run again.
# wine could not start when the run ended with status 1 and wrote nothing
# but reports of wine's own from before any code of the program's was
# loaded, in ERR or, for a program that relays another's standard error,
# in OUT:
#  - "err:virtual:virtual_alloc_first_teb wine: failed to map the shared
#    user data: c0000018" (or "failed to allocate initial TEB"): the
#    host's libraries, placed at random, took the addresses that wine's
#    first thread needs; Debian's wine64 has no preloader to keep them.
wine_abiatu() {
  local irteera=$1 errorea=$2 egoera=0 zergatik
  shift 2
  wine_abiatu_behin "$irteera" "$errorea" "$@" || egoera=$?
  if [ "$egoera" -eq 1 ] && zergatik=$(wine_ez_da_abiatu "$errorea" "$irteera"); then
    echo "wine itself could not start ($zergatik), before any code of the program's ran: run again, once"
    egoera=0
    wine_abiatu_behin "$irteera" "$errorea" "$@" || egoera=$?
  fi
  return "$egoera"
}
wine_abiatu_behin() {  # wine_abiatu_behin OUT ERR COMMAND...
  local irteera=$1 errorea=$2
  shift 2
  if [ "$irteera" = - ]; then
    wine_deia "$@" 2>"$errorea"
  else
    wine_deia "$@" >"$irteera" 2>"$errorea"
  fi
}
# wine_ez_da_abiatu FILE...: whether the files hold wine's reports from
# before the program was loaded, and nothing else (a missing file, "-",
# or an empty one, nothing): the first report is printed.
wine_ez_da_abiatu() {
  local fitxategia lerroa aurkitua=
  for fitxategia in "$@"; do
    [ -f "$fitxategia" ] || continue
    while IFS= read -r lerroa || [ -n "$lerroa" ]; do
      lerroa=${lerroa%$'\r'}
      case $lerroa in
        err:virtual:virtual_alloc_first_teb\ wine:\ failed\ to\ *) aurkitua=${aurkitua:-$lerroa} ;;
        *) return 1 ;;
      esac
    done <"$fitxategia"
  done
  [ -n "$aurkitua" ] && echo "$aurkitua"
}

# A command of the test's own that fails, and so ends it under set -e,
# says which it was and its status: a test never ends without a word.
set -E
trap 'echo "FAIL: line $LINENO of ${BASH_SOURCE[0]##*/}: $BASH_COMMAND: status $?"' ERR

# What wine's own processes (its server, services.exe, winedevice.exe...)
# write goes to ZERRENDA_WINE_EGUNKARIA, the file wine_aurrizkia.sh started
# them with, not to a test's standard error. wine_egunkaria, called where a
# test fails, shows what they wrote since this script sourced this file.
wine_egunkaria_neurria=$(stat -c %s "${ZERRENDA_WINE_EGUNKARIA:-/dev/null}" 2>/dev/null || echo 0)
wine_egunkaria() {
  local egunkaria=${ZERRENDA_WINE_EGUNKARIA:-} berria
  if [ -z "$egunkaria" ] || [ ! -f "$egunkaria" ]; then
    echo "no log of wine's own processes (ZERRENDA_WINE_EGUNKARIA '$egunkaria')"
    return 0
  fi
  berria=$(tail -c +"$((wine_egunkaria_neurria + 1))" "$egunkaria")
  if [ -z "$berria" ]; then
    echo "wine's own processes wrote nothing meanwhile in $egunkaria"
  else
    echo "what wine's own processes wrote meanwhile in $egunkaria:"
    printf '%s\n' "$berria"
  fi
}
