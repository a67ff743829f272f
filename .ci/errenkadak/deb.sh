#!/usr/bin/env bash
# deb.sh [BUILD_DIR [STEP...]]: the Debian package's row, in BUILD_DIR
# (build/deb under the sources by default); with STEPs, those steps alone,
# and those that make what they need (CTest's fixtures). Its steps are in
# deb/urratsak.cmake, and CTest runs them: the source package (iturria.sh); this release's clean
# roots (erroa.sh); the builds as Debian's buildds make them, by sbuild in
# those roots, with the tests and sbuild's lintian, piuparts and
# autopkgtest after them, with nocheck, and for each architecture that this
# release ships (buildd.sh, gurutzatua.sh), one of them with its tests
# (gurutzatua_probekin.sh); then the checks that sbuild does not make, over
# its output: eraikuntza.sh, kostua.sh, stdbuf.sh, reprotest.sh and
# pts_gabe.sh. Each step's result is a test case of CTest's JUnit file
# (ZERRENDA_JUNIT, for the matrix's row runner), and a failed step says
# first, in a "FAIL: " line, why.
#
# The work that a user namespace's subordinate ids must reach (the roots,
# sbuild's sessions, the test roots) is in a temporary folder of the row's
# own, outside BUILD_DIR (aldi_baterako_karpeta), and TMPDIR with them,
# removed when the row ends however it ends; everything else is in
# BUILD_DIR, HOME and CTest's tree (BUILD_DIR/urratsak) too. Before anything is built, the row checks that it
# can run here: the tools, a path of the sources and of BUILD_DIR that
# CMake can take (ezarpenak/bide_araua.sh), the build dependencies (for
# the builds made on this machine), a user namespace, and that temporary
# folder; where it
# cannot, it says why in one line and ends: status 77 after "SKIP: ..."
# outside CI, under CI status 1. Otherwise it exits 0 when every step
# passed, 1 when one failed.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
iturburua=$(realpath "$hemen/../..")
eraikuntza=${1:-$iturburua/build/deb}
shift $(($# > 0 ? 1 : 0))
hautatuak=()
[ "$#" -eq 0 ] || hautatuak=(--tests-regex "^($(IFS='|'; echo "$*"))\$")
urratsak=$hemen/deb
# shellcheck source=deb/lagungarriak.sh
. "$urratsak/lagungarriak.sh"

behar_ditu dpkg-source dpkg-genchanges sbuild mmdebstrap ctest cmake ninja g++ readelf lintian autopkgtest \
  blhc hardening-check valgrind strace stdbuf reprotest dpkg-buildpackage unshare
# piuparts, which sbuild runs, is root's (in /usr/sbin on Debian 12), and
# runs as root: another user's through sudo, without a password.
PATH=$PATH:/usr/sbin:/sbin behar_ditu piuparts
# The sources and BUILD_DIR are built in by CMake and CTest: a path that
# they cannot take is refused here, as the matrix refuses it
# (ezarpenak/bide_araua.sh).
if zergatik=$(bide_araua cmake "$iturburua") || zergatik=$(bide_araua cmake "$(realpath -m "$eraikuntza")"); then
  saltatu "$zergatik"
fi
if [ "$(id -u)" -ne 0 ] && ! sudo -n true 2>/dev/null; then
  saltatu "piuparts runs as root, and $(id -un) is not root and may not use sudo without a password"
fi
if ! beharrak=$(cd "$iturburua" && dpkg-checkbuilddeps 2>&1); then
  saltatu "the package's build dependencies are missing here, for reprotest and the build without /dev/pts: ${beharrak##*: }"
fi

# BUILD_DIR is emptied: only a folder this row made, or a new one.
marka=$eraikuntza/.zerrenda-deb-errenkada
if [ -d "$eraikuntza" ] && [ -n "$(ls -A "$eraikuntza")" ] && [ ! -f "$marka" ]; then
  echo "FAIL: $eraikuntza holds files this row did not make; give another BUILD_DIR"
  exit 1
fi
mkdir -p "$eraikuntza"
eraikuntza=$(realpath "$eraikuntza")
find "$eraikuntza" -mindepth 1 -maxdepth 1 ! -name "$(basename "$marka")" -exec rm -rf --one-file-system {} +
touch "$marka"
etxea_eraikuntzan "$eraikuntza"

# sbuild's unshare mode, mmdebstrap's and autopkgtest's need a user
# namespace. The kernel refuses one inside a chroot: there the row cannot
# run (a machine of its own, or a container that allows user namespaces,
# can).
unshare_egunkaria=$eraikuntza/unshare.log
if [ "$(id -u)" -eq 0 ]; then
  unshare --user --map-root-user true >"$unshare_egunkaria" 2>&1 ||
    saltatu "the kernel refuses a user namespace here ($(head -n 1 "$unshare_egunkaria")), as in a chroot, and sbuild builds in one: run the row on a machine or in a container that allows them"
elif ! erabiltzaile_izen_eremua "$unshare_egunkaria"; then
  saltatu "this user may not make a user namespace with subordinate ids (unshare --user --map-auto: $(head -n 1 "$unshare_egunkaria")), and is not root"
fi

# When the row ends, however it ends, its steps end first (CTest runs them
# in a session of its own), then their temporary folder goes.
aldi_baterakoa=
urratsak_prozesua=
amaitu() {
  if [ -n "$urratsak_prozesua" ]; then
    kill -TERM -- "-$urratsak_prozesua" 2>/dev/null || true
    wait "$urratsak_prozesua" 2>/dev/null || true
  fi
  aldi_baterako_karpeta_kendu
  etxea_kendu
}
trap amaitu EXIT
trap 'exit 143' TERM INT
aldi_baterako_karpeta zerrenda-deb
# sbuild pastes its configuration file's path, which is there, into Perl
# and shell text of its own: the sources may sit anywhere, but that folder
# must be plain.
if zergatik=$(bide_araua sbuild "$aldi_baterakoa"); then
  saltatu "the row's temporary folder: $zergatik"
fi
# Every step's temporary files go there too: GCC's link-time optimisation
# writes a makefile of its own into TMPDIR, which cannot take a path with a
# space, as the build tree's may be.
export TMPDIR=$aldi_baterakoa/tmp
mkdir -p "$TMPDIR"
echo "the row's temporary folder, for the roots and sbuild's sessions: $aldi_baterakoa"

# The architectures this release ships, as the table's reader gives them:
# NAME:QEMU; the first is also built with its tests.
deb_arkuak=$(bash "$hemen/../taula.sh" deb-arch) || { echo "FAIL: .ci/taula.toml cannot be read"; exit 1; }
mapfile -t arkitekturak < <(awk 'NF {print $1 ":" $3}' <<<"$deb_arkuak")
[ "${#arkitekturak[@]}" -gt 0 ] || { echo "FAIL: .ci/taula.toml names no architecture of this release"; exit 1; }

# The steps, for CTest: twice as many at once as the row has cores, since
# much of a clean build is waiting on the archive and on the disk (on 2
# cores the row takes 346 s so, and 582 s with 2 at once).
lanak=$(lanak)
aldi_berean=$((2 * lanak))
ctest_zuhaitza=$eraikuntza/urratsak
paketeak=$eraikuntza/paketeak
mkdir -p "$paketeak" "$ctest_zuhaitza"
cmake_katea() { printf '[==[%s]==]' "$1"; }
{
  echo "# Made by .ci/errenkadak/deb.sh: the package row's steps."
  echo "set(zerrenda_iturburua $(cmake_katea "$iturburua"))"
  echo "set(zerrenda_urratsak $(cmake_katea "$urratsak"))"
  echo "set(zerrenda_paketeak $(cmake_katea "$paketeak"))"
  echo "set(zerrenda_aldi $(cmake_katea "$aldi_baterakoa"))"
  echo "set(zerrenda_lanak $lanak)"
  echo "set(zerrenda_arkitekturak $(cmake_katea "$(IFS=';'; echo "${arkitekturak[*]}")"))"
  echo "set(zerrenda_probekin $(cmake_katea "${arkitekturak[0]}"))"
  echo "include($(cmake_katea "$urratsak/urratsak.cmake"))"
} >"$ctest_zuhaitza/CTestTestfile.cmake"

echo "steps: ${aldi_berean} at a time, $lanak build jobs each; their output in $eraikuntza/urratsak/Testing/Temporary/LastTest.log"
# In the matrix, a step still running a minute before the row's limit is
# ended then, and named, by CTest.
mapfile -t geldialdia < <(geldialdia)
egoera=0
setsid ctest --test-dir "$ctest_zuhaitza" "${hautatuak[@]}" "${geldialdia[@]}" --parallel "$aldi_berean" --no-tests=error --output-on-failure \
  --output-junit "${ZERRENDA_JUNIT:-$eraikuntza/}deb.xml" </dev/null &
urratsak_prozesua=$!
wait "$urratsak_prozesua" || egoera=$?
urratsak_prozesua=
# The cross builds that the archive's refusal kept from being made
# (gurutzatua.sh), named in the row's summary, whatever its verdict.
ukatuak=$(find "$paketeak/gurutzatua" -maxdepth 1 -name '*.ukatua' -printf '%f\n' 2>/dev/null | sed 's/\.ukatua$//' | sort | paste -sd' ' -)
[ -z "$ukatuak" ] || echo "SUMMARY: not built, the archive refusing their C library: ${ukatuak// /, }"
[ "$egoera" -eq 0 ] || exit 1
