#!/usr/bin/env bash
# pts_gabe.sh SOURCE_DIR OUT_DIR: the package, with its tests, builds where
# there is no pseudo-terminal, as in a build root without /dev/pts. The
# .dsc that iturria.sh left in OUT_DIR, unpacked by dpkg-source -x, is
# built by dpkg-buildpackage -b in a mount namespace of its own whose
# /dev/pts is an empty tmpfs: /dev/ptmx then finds no devpts beside it and
# opening it fails with "No such device", which is checked before the
# build. The namespace is a user namespace's, this user's own id mapped
# as root in it; where the kernel gives none, the step cannot run. Nothing outside the namespace sees the tmpfs. The test of the raw
# terminal must skip there, saying so, and it alone: that skip is this
# step's point, and is named as such; every other test runs and passes.
# HOME and TMPDIR are the caller's.
set -euo pipefail
iturburua=$1
irteera=$(realpath "$2")
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
paketearen_datuak "$iturburua"
dsc_fitxategia "$irteera"
karpeta=$irteera/pts-gabe
rm -rf "$karpeta"
mkdir -p "$karpeta"
# The tree is unpacked in the row's temporary folder (ZERRENDA_ALDI),
# whose path is plain, as a buildd's build folder is; the logs are in
# OUT_DIR. debhelper runs the tests by "ninja test", and CMake 3.25's Ninja
# generator makes no test target in a build folder whose path holds a
# '$', which the path policy lets the sources' path hold.
zuhaitza=${ZERRENDA_ALDI:?the temporary folder of the row}/pts-gabe/$paketea
rm -rf "$(dirname "$zuhaitza")"
mkdir -p "$(dirname "$zuhaitza")"
egunkaria=$karpeta/eraikuntza.log
dpkg-source -x "$dsc" "$zuhaitza" >"$karpeta/dpkg-source.log" 2>&1 ||
  huts_egin "dpkg-source -x of $(basename "$dsc")" "$karpeta/dpkg-source.log"

izen_eremua=(unshare --user --map-root-user --mount --fork)
"${izen_eremua[@]}" true >"$karpeta/unshare.log" 2>&1 ||
  saltatu "no mount namespace of this user's own here: $(paste -sd';' "$karpeta/unshare.log")"

# The build, inside: /dev/pts emptied first, and /dev/ptmx must fail.
# shellcheck disable=SC2016 # expanded by the shell inside the namespace
barruan='
  set -eu
  mount --make-rprivate /dev 2>/dev/null || mount --make-private /dev/pts
  mount -t tmpfs -o size=16k,mode=0755 pts_gabe /dev/pts
  if (exec 3<>/dev/ptmx) 2>/dev/null; then
    echo "FAIL: /dev/ptmx still opens a pseudo-terminal with /dev/pts emptied" >&2
    exit 1
  fi
  echo "no pseudo-terminal here: $( (exec 3<>/dev/ptmx) 2>&1 | sed "s/.*: //")"
  cd "$1"
  exec dpkg-buildpackage -us -uc -b
'
unset DEB_BUILD_PROFILES MAKEFLAGS MFLAGS MAKELEVEL
# The terminal's test is to skip here, as it would on a buildd without
# /dev/pts: under CI the tests fail a skip instead, so the build runs as a
# buildd's does, without CI, and the skip is checked below.
unset CI
egoera=0
DEB_BUILD_OPTIONS="parallel=$(lanak)" \
  "${izen_eremua[@]}" sh -c "$barruan" pts_gabe "$zuhaitza" >"$egunkaria" 2>&1 || egoera=$?
head -n 1 "$egunkaria"
# The tmpfs was the namespace's alone.
if grep -q '^pts_gabe ' /proc/self/mounts; then
  echo "FAIL: the empty /dev/pts is mounted outside its namespace too"
  exit 1
fi
[ "$egoera" -eq 0 ] || huts_egin "the build with the tests failed without /dev/pts (status $egoera)" "$egunkaria" 20
# Every test passed but the terminal's, which alone skipped, as CTest's
# summary says (probak_denak).
probak_denak "$egunkaria" "the build without /dev/pts" "*/terminal_gordina (Skipped)"
echo "the skip that is this step's point: ${ctest_ez_ibiliak[0]}"
echo "pts_gabe: $ctest_laburpena, without /dev/pts (${izen_eremua[*]})"
