#!/usr/bin/env bash
# bertsioa_kakoa_proba.sh: the release row's mmdebstrap hook
# (.ci/errenkadak/bertsioa_kakoa.sh) as mmdebstrap runs it, by its path with
# the root as its argument, over a small root made here (this machine's
# /usr, bound in a mount namespace of the test's own) and a small tree of
# sources whose .ci/instalatu and .ci/matrizea say what they were given.
# The sources and the output folder sit under a path that holds a quote, a
# dollar, backquotes, a backslash and spaces, and a file of the sources is
# named so too: each must arrive as it is, and nothing in them may run.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
erroa=$(realpath "$hemen/../..")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
proba_hasi
unshare --user --map-root-user --mount true 2>/dev/null ||
  saltatu "no mount namespace of this user's own here, for the small root"

# A word between backquotes, or in $( ), that a shell ran would leave its
# mark.
marka=$lana/exekutatua
bitxia="$lana/it's a \$HOME \`touch $marka\` \$(touch $marka) b\\c"
iturburua=$bitxia/iturburua
irteera=$bitxia/irteera
mkdir -p "$iturburua/.ci"
izen_bitxia="fitxategi \$HOME 'bat' \`date\` \\ \$(date)"
echo "its own bytes: \$HOME \`x\` \\" >"$iturburua/$izen_bitxia"
# The sources' commands: what they were run with, in a root of their own.
cat >"$iturburua/.ci/instalatu" <<'EOS'
echo "instalatu $*" >>build/deiak
EOS
cat >"$iturburua/.ci/matrizea" <<'EOS'
mkdir -p build/matrizea
{
  echo "pwd=$PWD"
  echo "CI=$CI"
  echo "ZERRENDA_BARNEKO_MATRIZEA=$ZERRENDA_BARNEKO_MATRIZEA"
  echo "HOME=$HOME"
  echo "inherited=${ZERRENDA_KAKO_ITURBURUA:-none}"
} >build/matrizea/ingurunea
cp build/deiak build/matrizea/
exit 3
EOS
mkdir -p "$iturburua/build"

# The root: this machine's programs, a /dev/null, and room for the rest.
root=$lana/erroa
mkdir -p "$root/usr" "$root/proc" "$root/dev" "$root/srv" "$root/tmp"
for izena in bin sbin lib lib32 lib64 libx32; do
  [ ! -e "/$izena" ] || ln -s "usr/$izena" "$root/$izena"
done
touch "$root/dev/null"

egoera=0
# shellcheck disable=SC2016 # expanded by the shell in the namespace
ZERRENDA_KAKO_ITURBURUA=$iturburua ZERRENDA_KAKO_IRTEERA=$irteera CI=true \
  unshare --user --map-root-user --mount bash -c '
    mount --rbind /usr "$1/usr" && mount --bind /dev/null "$1/dev/null" && exec "$2" "$1"' \
  kakoa "$root" "$erroa/.ci/errenkadak/bertsioa_kakoa.sh" >"$lana/kakoa.log" 2>&1 || egoera=$?
[ "$egoera" -eq 0 ] || huts "the hook ended with status $egoera:"$'\n'"$(cat "$lana/kakoa.log")"

[ ! -e "$marka" ] || huts "a word of the path was run as a command"
[ "$(cat "$irteera/egoera" 2>/dev/null)" = 3 ] ||
  huts "the inner matrix's status did not come out as 3: '$(cat "$irteera/egoera" 2>/dev/null)'"
cmp -s "$iturburua/$izen_bitxia" "$root/srv/proiektua/$izen_bitxia" ||
  huts "the file '$izen_bitxia' did not arrive in the root as it was"
espero="pwd=/srv/proiektua
CI=true
ZERRENDA_BARNEKO_MATRIZEA=1
HOME=/root
inherited=none"
ingurunea=$(cat "$irteera/matrizea/ingurunea" 2>/dev/null || true)
[ "$ingurunea" = "$espero" ] || huts "the inner matrix ran with:"$'\n'"$ingurunea"$'\n'"not:"$'\n'"$espero"
[ "$(cat "$irteera/matrizea/deiak" 2>/dev/null)" = "instalatu all" ] ||
  huts "the install was not run once, with 'all': '$(cat "$irteera/matrizea/deiak" 2>/dev/null)'"

hutsik_ez || exit 1
echo "bertsioa_kakoa.sh: the values arrive as they are, and nothing in them runs"
