#!/usr/bin/env bash
# bertsioa_kakoa.sh ROOT: the release row's one mmdebstrap hook
# (bertsioa.sh), run as root once ROOT, the fresh root, is whole, with
# /proc, /sys and /dev mounted in it. It puts a copy of the sources at
# /srv/proiektua in ROOT, runs there what a newcomer on that release would
# (.ci/instalatu all, then .ci/matrizea) in a bare environment, and copies
# the inner matrix's folder back out, with the status it ended with.
#
# mmdebstrap runs it by its path, with ROOT as its one argument; every
# other value comes from the environment, never from the hook's text:
#   ZERRENDA_KAKO_ITURBURUA  the copy of the sources to put in ROOT;
#   ZERRENDA_KAKO_IRTEERA    the folder that gets the inner build/matrizea
#                            (as IRTEERA/matrizea) and its status (in
#                            IRTEERA/egoera);
#   CI                       handed on: under CI a skipped inner row fails
#                            there too.
set -euo pipefail
erroa=${1:?usage: bertsioa_kakoa.sh ROOT}
iturburua=${ZERRENDA_KAKO_ITURBURUA:?the copy of the sources}
irteera=${ZERRENDA_KAKO_IRTEERA:?the folder for the inner matrix}
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
barrua=/srv/proiektua

mkdir -p "$erroa$barrua"
cp -a -- "$iturburua/." "$erroa$barrua/"
# The root is a machine of this one's network, as it takes this one's
# archive: it trusts the certificate authorities that this machine adds to
# Debian's (/usr/local/share/ca-certificates, where a network that signs
# its own connections, npm's registry's among them, puts its own), which
# ca-certificates takes in when it is installed there. (A root that shares
# this machine's /usr has them already.)
ziurtagiriak=/usr/local/share/ca-certificates
if [ -d "$ziurtagiriak" ] && ! [ "$ziurtagiriak" -ef "$erroa$ziurtagiriak" ]; then
  mkdir -p "$erroa$ziurtagiriak"
  cp -a -- "$ziurtagiriak/." "$erroa$ziurtagiriak/"
fi
# Inside, as a newcomer's shell: root's HOME, the usual PATH, nothing else
# of this run's but CI.
egoera=0
"$hemen/erroan_sartu.sh" "$erroa" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin ZERRENDA_BARNEKO_MATRIZEA=1 "CI=${CI:-}" \
  /bin/bash -c 'cd /srv/proiektua && bash .ci/instalatu all && bash .ci/matrizea' </dev/null || egoera=$?
mkdir -p "$irteera"
rm -rf "$irteera/matrizea"
if [ -d "$erroa$barrua/build/matrizea" ]; then
  cp -a -- "$erroa$barrua/build/matrizea" "$irteera/matrizea"
fi
echo "$egoera" >"$irteera/egoera"
