#!/usr/bin/env bash
# wine_amaiera.sh: the wine tests' clean-up. Stops the prefix's wineserver,
# the one wine_aurrizkia.sh started for the run, with wine's own processes,
# and removes the folder of its socket, which wine makes outside the build
# tree (/tmp/wine-XXXXXX, see wine_deia.sh) and names in the prefix's file
# `wineserver`; the next run's server makes it anew. The prefix itself, in
# the build tree, is kept for the next run.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=wine_deia.sh
. "$hemen/wine_deia.sh"
izena_fitxategia=$WINEPREFIX/wineserver
[ -f "$izena_fitxategia" ] || { echo "no wineserver of this prefix to stop"; exit 0; }
rm -f "$(dirname "$WINEPREFIX")/zerbitzaria.marka"
wine_deia wineserver -k 2>/dev/null || true
wine_deia wineserver -w 2>/dev/null || true
izena=$(cat "$izena_fitxategia")
case $izena in
  wine-??????) ;;
  *) echo "FAIL: $izena_fitxategia names '$izena', not a folder wine-XXXXXX"; exit 1 ;;
esac
karpeta=/tmp/$izena
if [ -d "$karpeta" ] && [ -O "$karpeta" ]; then
  rm -rf "$karpeta"
fi
[ ! -e "$karpeta" ] || { echo "FAIL: $karpeta is still there"; exit 1; }
echo "wineserver stopped; $karpeta removed"
