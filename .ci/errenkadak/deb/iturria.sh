#!/usr/bin/env bash
# iturria.sh SOURCE_DIR OUT_DIR: the Debian source package, as Debian makes
# one of a new upstream release, in OUT_DIR/iturria (made anew): the
# upstream tarball that the dist target makes from SOURCE_DIR, copied as
# PACKAGE_UPSTREAM.orig.tar.gz, unpacked, SOURCE_DIR's debian/ (its
# project's files, as fitxategiak.sh gives them) added, and dpkg-source -b
# makes the .dsc and the .debian.tar.xz, and dpkg-genchanges -S the source
# .changes. It checks that the tarball holds no debian/, that the .dsc is
# of format 3.0 (quilt), and that dpkg-source -x of it gives SOURCE_DIR's
# debian/. The unpacked tree stays in OUT_DIR/iturria/PACKAGE.
set -euo pipefail
iturburua=$1
irteera=$2
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
paketearen_datuak "$iturburua"
mkdir -p "$irteera"
irteera=$(realpath "$irteera")
karpeta=$irteera/iturria
rm -rf "$karpeta"
mkdir -p "$karpeta"

goiko_bertsioa=${bertsioa%-*}
[ "$goiko_bertsioa" != "$bertsioa" ] || { echo "FAIL: version $bertsioa has no Debian revision"; exit 1; }
# The dist target is built from a copy of the project's files, which is
# also the debian/ that the source package must give back: nothing that a
# build left in the sources' debian/ takes part.
kopia=$karpeta/kopia
"$hemen/../../iturburu_kopia.sh" "$iturburua" "$kopia"
dist=$karpeta/dist
if ! cmake -S "$kopia" -B "$dist" -G Ninja -D BUILD_TESTING=OFF >"$karpeta/dist.log" 2>&1 ||
  ! cmake --build "$dist" --target dist >>"$karpeta/dist.log" 2>&1; then
  huts_egin "the dist target failed" "$karpeta/dist.log"
fi
goiko_tarra=$(find "$dist" -maxdepth 1 -name '*.tar.gz')
goiko_karpeta=$(basename "$goiko_tarra" .tar.gz)
[ "${goiko_karpeta##*-}" = "$goiko_bertsioa" ] ||
  { echo "FAIL: the upstream tarball is '$goiko_tarra', not of version $goiko_bertsioa"; exit 1; }
if tar -tzf "$goiko_tarra" | grep "^$goiko_karpeta/debian/"; then
  echo "FAIL: the upstream tarball carries debian/, above"
  exit 1
fi
jatorrizkoa=$karpeta/${paketea}_$goiko_bertsioa.orig.tar.gz
cp "$goiko_tarra" "$jatorrizkoa"
echo "upstream tarball: $(basename "$goiko_tarra") as $(basename "$jatorrizkoa"), no debian/ in it"

zuhaitza=$karpeta/$paketea
mkdir -p "$zuhaitza"
tar -xzf "$jatorrizkoa" -C "$zuhaitza" --strip-components=1
cp -a "$kopia/debian" "$zuhaitza/debian"
if ! (cd "$karpeta" && dpkg-source -b "$paketea" && cd "$paketea" &&
  dpkg-genchanges -S -O"../${paketea}_${bertsioa}_source.changes") >"$karpeta/dpkg-source.log" 2>&1; then
  huts_egin "dpkg-source -b" "$karpeta/dpkg-source.log"
fi
dsc=$karpeta/${paketea}_$bertsioa.dsc
[ "$(sed -n 's/^Format: //p' "$dsc")" = "3.0 (quilt)" ] ||
  { echo "FAIL: $(basename "$dsc") is not of format 3.0 (quilt)"; cat "$dsc"; exit 1; }
bigarrena=$karpeta/x/y/$paketea
mkdir -p "$(dirname "$bigarrena")"
if ! dpkg-source -x "$dsc" "$bigarrena" >"$karpeta/dpkg-source-x.log" 2>&1; then
  huts_egin "dpkg-source -x could not unpack $(basename "$dsc")" "$karpeta/dpkg-source-x.log"
fi
if ! diff -r "$kopia/debian" "$bigarrena/debian" >"$karpeta/debian.diff" 2>&1; then
  huts_egin "the debian/ that $(basename "$dsc") unpacks to is not the packaging's" "$karpeta/debian.diff"
fi
rm -rf "$karpeta/x" "$kopia" "$dist"
echo "source package: $(basename "$dsc"), 3.0 (quilt); dpkg-source -x gives the tree's debian/"
