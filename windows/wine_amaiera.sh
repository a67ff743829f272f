#!/usr/bin/env bash
# wine_amaiera.sh [LINK TREE]: the wine tests' clean-up. Stops the prefix's
# wineserver, the one wine_aurrizkia.sh started for the run, with wine's
# own processes, and removes the folder of its socket (wine_socketa_kendu,
# wine_deia.sh); the next run's server makes it anew. The prefix itself, in
# the build tree, is kept for the next run. With LINK, the symbolic link
# to the build tree TREE that wine reached it through is removed last, when
# it is this user's and names TREE.
set -euo pipefail
lotura=${1:-} zuhaitza=${2:-}
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=wine_deia.sh
. "$hemen/wine_deia.sh"
if [ -f "$WINEPREFIX/wineserver" ]; then
  rm -f "$(dirname "$WINEPREFIX")/zerbitzaria.marka"
  wine_socketa_kendu "$WINEPREFIX"
else
  echo "no wineserver of this prefix to stop"
fi
if [ -n "$lotura" ] && [ -L "$lotura" ] && [ "$(stat -c %u -- "$lotura")" = "$(id -u)" ] &&
  [ "$(readlink -- "$lotura")" = "$zuhaitza" ]; then
  rm -f -- "$lotura"
  echo "$lotura, wine's way into the build tree, removed"
fi
