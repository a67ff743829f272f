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
