#!/usr/bin/env bash
# birsortu_proba.sh: the build-twice check (.ci/errenkadak/birsortu.sh)
# where a newcomer's sources may sit: a source tree and a STORE_DIR whose
# paths hold a space, under a folder of mode 0700, the build tree's TMPDIR
# there too (as etxea_eraikuntzan sets it), umask 077. A build that copies
# a file of the tree must be found the same, with that file's hash, and
# kept where the callers read it; one that writes random bytes must be
# found different (status 1), with diffoscope's account; a TERM or an INT
# sent to the script while reprotest runs ends it with 143 or 130. Every
# time, the script's temporary folder is gone and nothing is left mounted.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
birsortu=$(realpath "$hemen/../../.ci/errenkadak/birsortu.sh")
lana=$(mktemp -d)
trap 'etxea_kendu; rm -rf --one-file-system "$lana"' EXIT
huts() { echo "FAIL: $*"; exit 1; }

# The temporary folder the caller had: one of this test's own, open to
# every user, so that what birsortu.sh leaves there is seen.
chmod 0755 "$lana"
oinarria=$lana/tmp
mkdir -m 0755 "$oinarria"
if zergatik=$(sarrera_ukatua "$oinarria/x"); then
  saltatu "this machine's temporary folder cannot hold the test's: $zergatik"
fi
umask 077
itxia="$lana/itxia/a folder"
mkdir -p "$itxia"
[ "$(stat -c %a "$lana/itxia")" = 700 ] || huts "umask 077 made $lana/itxia mode $(stat -c %a "$lana/itxia")"
iturburua=$itxia/iturburua
mkdir "$iturburua"
printf 'lerro bat, zuhaitzetik\n' >"$iturburua/sarrera.txt"
hash=$(sha256sum <"$iturburua/sarrera.txt" | cut -d ' ' -f 1)
# The build's own TMPDIR (under a space, elsewhere: etxea_eraikuntzan) is
# not the one watched.
etxea_eraikuntzan "$itxia/eraikuntza"
export ZERRENDA_TMPDIR_JATORRIZKOA=$oinarria
gordailua="$itxia/gorde lekua"
pid=$lana/pid

# kasua NAME STATUS LINE FILE BUILD_COMMAND: birsortu.sh run from the
# source tree over BUILD_COMMAND, whose artefact is out/x; it must end with
# STATUS, print LINE (when not empty) and leave FILE (when not empty) in
# STORE_DIR. Its PID is in $pid before it starts, for a build that signals it.
kasua() {
  local izena=$1 espero=$2 lerroa=$3 fitxategia=$4 agindua=$5 egoera=0 irteera
  irteera=$lana/$izena.irteera
  (cd "$iturburua" && exec bash -c 'echo "$$" >"$0" && exec "$@"' "$pid" \
    "$birsortu" "$gordailua" "$agindua" out/x) >"$irteera" 2>&1 || egoera=$?
  [ "$egoera" -ne 77 ] || { cat "$irteera"; saltatu "birsortu.sh cannot run here"; }
  if [ "$egoera" -ne "$espero" ]; then
    cat "$irteera"
    huts "$izena: birsortu.sh ended with status $egoera, not $espero"
  fi
  if [ -n "$lerroa" ] && ! grep -qxF -- "$lerroa" "$irteera"; then
    cat "$irteera"
    huts "$izena: birsortu.sh did not say: $lerroa"
  fi
  [ -z "$fitxategia" ] || [ -s "$gordailua/$fitxategia" ] ||
    huts "$izena: no $fitxategia in the store, $gordailua"
  [ -z "$(ls -A "$oinarria")" ] || huts "$izena: birsortu.sh left in the temporary folder: $(ls -A "$oinarria")"
  # /proc/self/mounts writes a space as \040.
  if awk -v k="$lana/" 'index($2, k) == 1' /proc/self/mounts | grep .; then
    huts "$izena: birsortu.sh left the mounts above"
  fi
  echo "$izena: status $egoera${lerroa:+, \"$lerroa\"}"
}

kasua berdina 0 "same: $hash  ./out/x" control/source-root/out/x \
  'mkdir -p out && cp sarrera.txt out/x'
cmp "$iturburua/sarrera.txt" "$gordailua/control/source-root/out/x" ||
  huts "the control build's out/x, in the store, is not the tree's sarrera.txt"
grep -qxF "$hash  ./out/x" "$gordailua/SHA256SUMS" || huts "SHA256SUMS in the store does not hold out/x's hash"
grep -q '^build "experiment-1": .*vary build_path' "$lana/berdina.irteera" ||
  huts "birsortu.sh did not say that the second build varied the build path"
kasua ezberdina 1 "" experiment-1.diffoscope.out \
  'mkdir -p out && od -An -N16 -tx1 /dev/urandom >out/x'
grep -q '^FAIL: the builds differ; diffoscope' "$lana/ezberdina.irteera" ||
  huts "for a build that writes random bytes, birsortu.sh did not say that the builds differ"
for seinalea in TERM:143 INT:130; do
  kasua "${seinalea%:*}" "${seinalea#*:}" "" "" \
    "kill -${seinalea%:*} \$(cat '$pid') && mkdir -p out && cp sarrera.txt out/x"
done
echo "birsortu.sh: from a tree and a store with spaces under a 0700 folder, umask 077: the same found the same, random bytes found different, TERM and INT end it; its temporary folder removed every time"
