#!/usr/bin/env bash
# wine_aurrizkia.sh WINE_DIR: makes wine's prefix once per build tree, the
# other tests' fixture. HOME, WINEPREFIX and the XDG folders point into
# WINE_DIR (the test's environment sets them). wineboot's chatter goes to
# WINE_DIR/wineboot.log, shown only when it fails. A prefix that a broken
# run left half made, without its registry, is made anew. wineboot and
# wineserver run without TMPDIR, as every wine command of the tests does
# (wine_deia.sh).
set -euo pipefail
wine_karpeta=$1
mkdir -p "$TMPDIR"
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=wine_deia.sh
. "$hemen/wine_deia.sh"
if [ -f "$WINEPREFIX/system.reg" ]; then
  echo "wine's prefix is ready: $WINEPREFIX"
  exit 0
fi
# wine's HOME is a folder of WINE_DIR, made anew here: never the user's.
wine_etxea=$HOME
case $wine_etxea in
  "$wine_karpeta"/*) ;;
  *) echo "FAIL: HOME ($wine_etxea) is not inside $wine_karpeta"; exit 1 ;;
esac
rm -rf "$wine_karpeta"
mkdir -p "$wine_etxea"
if ! wine_deia wineboot --init >"$wine_karpeta/wineboot.log" 2>&1 || ! wine_deia wineserver --wait; then
  echo "FAIL: wineboot could not make the prefix:"
  cat "$wine_karpeta/wineboot.log"
  exit 1
fi
[ -f "$WINEPREFIX/system.reg" ] || { echo "FAIL: wineboot made no registry in $WINEPREFIX"; exit 1; }
echo "wine's prefix made: $WINEPREFIX"
