#!/usr/bin/env bash
# wine_aurrizkia.sh WINE_DIR [LINK TREE]: the other tests' fixture. Makes
# wine's prefix once per build tree, then starts the prefix's server and
# wine's own processes for the whole run. HOME, WINEPREFIX, the XDG folders
# and ZERRENDA_WINE_EGUNKARIA point into WINE_DIR (the test's environment
# sets them). With LINK, wine reaches the build tree TREE, whose path it
# cannot take, through LINK, a symbolic link to it, which is made first
# (or kept, where it is this user's and names TREE already), and WINE_DIR
# and TMPDIR are under LINK. wineboot's chatter goes to
# WINE_DIR/wineboot.log, shown only when it fails. A prefix that a broken
# run left half made, without its registry, is made anew. wineboot and
# wineserver run without TMPDIR, as every wine command of the tests does
# (wine_deia.sh).
set -euo pipefail
wine_karpeta=$1 lotura=${2:-} zuhaitza=${3:-}
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=wine_deia.sh
. "$hemen/wine_deia.sh"
if [ -n "$lotura" ]; then
  if [ -L "$lotura" ] && [ "$(stat -c %u -- "$lotura")" = "$(id -u)" ] &&
    [ "$(readlink -- "$lotura")" = "$zuhaitza" ]; then
    echo "wine reaches the build tree through $lotura"
  elif [ -e "$lotura" ] || [ -L "$lotura" ]; then
    echo "FAIL: $lotura, wine's way into the build tree $zuhaitza, is something else already: remove it"
    exit 1
  else
    ln -s -- "$zuhaitza" "$lotura"
    echo "wine reaches the build tree through $lotura, made now"
  fi
  # wine's working folder, as wine can name it.
  cd "$lotura"
fi
mkdir -p "$TMPDIR"

# zerbitzaria_abiatu: starts the prefix's server for the whole run, and
# wine's own processes (services.exe, winedevice.exe and those they start)
# with it, their output in ZERRENDA_WINE_EGUNKARIA.
# Left to itself, a wine command starts a server when none runs, which
# ends 3 seconds after its last client: under load a test's wine then
# meets a server that is going, and dies ("wine client error:0: recvmsg:
# Connection reset by peer", status 1, or silently with no output at all).
# The first wine command of a new server also starts wine's own processes,
# which keep that command's standard output and error: a crash of one of
# them ("wine: Unhandled page fault ... starting debugger...", from
# winedevice.exe's ntoskrnl.exe) lands in that test's standard error.
# Here the server stays for an hour without clients, longer than this
# run's gaps between two wine commands can be, and then ends by itself
# when a run cut short leaves it; wine_amaiera.sh stops it. The server
# that this fixture started is known by its socket, which each server makes
# anew (WINE_DIR/zerbitzaria.marka holds the socket's device, inode and
# time): when this fixture runs again while it runs (ctest --repeat), it is
# kept. Any other server of the prefix, which may be about to end, is
# stopped first.
marka=$wine_karpeta/zerbitzaria.marka
socketa_nor() {  # socketa_nor: the server's socket's device, inode and time
  local izena socketa
  izena=$(cat "$WINEPREFIX/wineserver" 2>/dev/null) || return 1
  socketa=$(compgen -G "/tmp/$izena/server-*/socket") || return 1
  stat -c '%d:%i:%y' "$socketa"
}
zerbitzaria_abiatu() {
  local nor
  if [ -f "$marka" ] && nor=$(socketa_nor) && [ "$nor" = "$(cat "$marka")" ]; then
    echo "wine's server and its own processes, started by this fixture, still run"
    return 0
  fi
  rm -f "$marka"
  wine_deia wineserver -k 2>/dev/null || true
  wine_deia wineserver -w
  if ! wine_deia wineserver -p3600 </dev/null >"$ZERRENDA_WINE_EGUNKARIA" 2>&1 ||
    ! wine_deia wineboot </dev/null >>"$ZERRENDA_WINE_EGUNKARIA" 2>&1; then
    echo "FAIL: wine's server and its own processes could not start:"
    cat "$ZERRENDA_WINE_EGUNKARIA"
    exit 1
  fi
  socketa_nor >"$marka" || { echo "FAIL: wine's server started, but its socket cannot be found"; exit 1; }
  echo "wine's server and its own processes started; their output: $ZERRENDA_WINE_EGUNKARIA"
}

if [ -f "$WINEPREFIX/system.reg" ]; then
  echo "wine's prefix is ready: $WINEPREFIX"
  zerbitzaria_abiatu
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
zerbitzaria_abiatu
