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
