#!/usr/bin/env bash
# reprotest.sh SOURCE_DIR OUT_DIR: the .dsc that iturria.sh left in
# OUT_DIR, unpacked by dpkg-source -x, built twice without the tests
# (nocheck) by birsortu.sh (Debian's reprotest: a control build and one
# that varies time, locale, build path, file order, umask and the rest):
# the .deb files must be the same, bit for bit. HOME and TMPDIR are the
# caller's.
set -euo pipefail
iturburua=$1
irteera=$(realpath "$2")
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
paketearen_datuak "$iturburua"
dsc_fitxategia "$irteera"
karpeta=$irteera/reprotest
rm -rf "$karpeta"
mkdir -p "$karpeta"
zuhaitza=$karpeta/$paketea
dpkg-source -x "$dsc" "$zuhaitza" >"$karpeta/dpkg-source.log" 2>&1 ||
  huts_egin "dpkg-source -x of $(basename "$dsc")" "$karpeta/dpkg-source.log"
unset DEB_BUILD_OPTIONS DEB_BUILD_PROFILES MAKEFLAGS MFLAGS MAKELEVEL
cd "$zuhaitza"
"$hemen/../birsortu.sh" "$karpeta/emaitzak" \
  "DEB_BUILD_OPTIONS='nocheck parallel=$(lanak)' dpkg-buildpackage -us -uc -b -Pnocheck" '../*.deb' || exit
grep -q '\.deb$' "$karpeta/emaitzak/SHA256SUMS" || { echo "FAIL: reprotest compared no .deb"; exit 1; }
