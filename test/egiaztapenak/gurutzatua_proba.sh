#!/usr/bin/env bash
# gurutzatua_proba.sh: the package row's cross build step
# (.ci/errenkadak/deb/gurutzatua.sh) where the archive lists a file of the
# architecture's C library but does not serve it, as buildd.sh finds it
# (status 3, its "REFUSED: " line): the architecture was not built, and the
# step says so in its first line, naming the file, and leaves it in
# ARCH.ukatua for the row's summary. And where buildd.sh fails,
# the step fails, with buildd.sh's own FAIL line first. The step runs from
# a copy of the row's scripts beside a stand-in buildd.sh, with stand-ins
# of mmdebstrap and the emulator first on PATH; nothing is built.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
erroa=$(realpath "$hemen/../..")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
proba_hasi

# The scripts as they stand in the sources, their own folders kept, so
# that each finds the others by its own path.
kopia=$lana/kopia
mkdir -p "$kopia/.ci/errenkadak/deb" "$kopia/test/egiaztapenak" "$kopia/ezarpenak" "$lana/bin"
cp "$erroa/.ci/errenkadak/deb/gurutzatua.sh" "$erroa/.ci/errenkadak/deb/lagungarriak.sh" "$kopia/.ci/errenkadak/deb/"
cp "$erroa/test/egiaztapenak/lagungarriak.sh" "$kopia/test/egiaztapenak/"
cp "$erroa/ezarpenak/bide_araua.sh" "$kopia/ezarpenak/"
for tresna in mmdebstrap qemu-zerrenda-static; do ln -s "$(type -P true)" "$lana/bin/$tresna"; done
# The source package that iturria.sh would have made, as the step looks
# for it.
paketea=$(dpkg-parsechangelog -l "$erroa/debian/changelog" -S Source)
bertsioa=$(dpkg-parsechangelog -l "$erroa/debian/changelog" -S Version)
mkdir -p "$lana/irteera/iturria"
: >"$lana/irteera/iturria/${paketea}_$bertsioa.dsc"

ukoa="E: Failed to fetch http://deb.debian.org/debian/pool/main/g/glibc/libc6_2.36-9_zerrenda.deb  404  Not Found"
# BUILDD_SAYS|BUILDD_STATUS|STATUS|FIRST LINE: the stand-in buildd.sh's
# last line and status, and the step's.
while IFS='|' read -r esana buildd_egoera espero lerroa; do
  printf '#!/bin/sh\necho "buildd.sh: building"\necho "%s"\nexit %s\n' "$esana" "$buildd_egoera" \
    >"$kopia/.ci/errenkadak/deb/buildd.sh"
  chmod +x "$kopia/.ci/errenkadak/deb/buildd.sh"
  egoera=0
  irteera=$(PATH=$lana/bin:$PATH ZERRENDA_BERTSIOA=bookworm bash "$kopia/.ci/errenkadak/deb/gurutzatua.sh" \
    "$erroa" "$lana/irteera" "$erroa/test/data/irteera.txt" zerrenda qemu-zerrenda-static 2>&1) || egoera=$?
  if [ "$egoera" -ne "$espero" ] || [ "$(head -n 1 <<<"$irteera")" != "$lerroa" ]; then
    huts "buildd.sh ending $buildd_egoera: the step ended $egoera, not $espero with '$lerroa'; it wrote:"$'\n'"$irteera"
  else
    echo "ok: buildd.sh ending $buildd_egoera: $lerroa"
  fi
  ukatua=$lana/irteera/gurutzatua/zerrenda.ukatua
  if [ "$buildd_egoera" -eq 3 ] && [ "$(cat "$ukatua" 2>/dev/null)" != "${esana#REFUSED: }" ]; then
    huts "the refused file is not left for the row's summary in $ukatua: $(cat "$ukatua" 2>/dev/null)"
  fi
  rm -f "$ukatua"
done <<KASUAK
REFUSED: the archive lists the C library of zerrenda but does not serve it: $ukoa|3|0|zerrenda: not built: the archive lists the C library of zerrenda but does not serve it: $ukoa
FAIL: sbuild: the build failed|1|1|FAIL: sbuild: the build failed
KASUAK

hutsik_ez || exit 1
echo "gurutzatua.sh: a C library the archive refuses is said, naming the file, and left for the row's summary; a failed build fails the step"
