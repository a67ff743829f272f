#!/usr/bin/env bash
# baliabideak_konpilatu.sh WINDRES RC OBJECT [FILE...]: compiles the
# resource script RC with WINDRES into OBJECT, a COFF object for the link.
# FILE... are the files that RC names (its manifest), each by its own base
# name, as a file beside RC.
#
# windres runs its C preprocessor through a shell, on a command line that it
# pastes together from its own path and the .rc's (and their folders): a
# path holding a space, a quote, a $ or a backquote is split there, or run.
# So no path of the user's reaches windres. RC and each FILE are copied into
# a folder of this run's own beside OBJECT, windres compiles them there, from
# and to plain relative names, and it is run by its plain name, from PATH,
# so that the preprocessor it picks beside itself is a plain name too. The
# object is then moved to OBJECT, and the folder removed. The copies hold
# the same bytes, so the object is the same as from the files themselves.
set -euo pipefail
[ "$#" -ge 3 ] || { echo "usage: $0 WINDRES RC OBJECT [FILE...]" >&2; exit 2; }
windres=$1 rc=$2 objektua=$3
shift 3

# The names and folders that reach windres's command line and PATH, as
# the path policy says they must be.
# shellcheck source=../ezarpenak/bide_araua.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../ezarpenak/bide_araua.sh"
# arrunta TOOL NAME WHAT: NAME, WHAT, is one that TOOL takes, else the one
# line that says why not, and the compile ends.
arrunta() {
  local zergatik
  if zergatik=$(bide_araua "$1" "$2"); then
    echo "$0: $3: $zergatik" >&2
    exit 1
  fi
}

# windres found by its plain name: its folder first on PATH.
windres_izena=${windres##*/}
arrunta windres "$windres_izena" "the resource compiler's name"
bide_aurrekoa=
if [ "$windres_izena" != "$windres" ]; then
  windres_karpeta=${windres%/*}
  arrunta PATH "$windres_karpeta" "the resource compiler's folder"
  bide_aurrekoa=${windres_karpeta:-/}:
fi

rc_izena=${rc##*/}
arrunta windres "$rc_izena" "the resource script's name"
for fitxategia in "$@"; do
  arrunta windres "${fitxategia##*/}" "the file '$fitxategia', which the resource script names"
done

lana=$(mktemp -d "$(dirname -- "$objektua")/baliabideak.XXXXXXXXXX")
trap 'rm -rf -- "$lana"' EXIT
cp -- "$rc" "$lana/$rc_izena"
for fitxategia in "$@"; do
  cp -- "$fitxategia" "$lana/${fitxategia##*/}"
done
(cd "$lana" && PATH=$bide_aurrekoa$PATH "$windres_izena" -O coff -- "$rc_izena" objektua.o)
mv -f -- "$lana/objektua.o" "$objektua"
