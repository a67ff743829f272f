#!/usr/bin/env bash
# deb.sh [BUILD_DIR]: the Debian package's row, in BUILD_DIR (build/deb
# under the sources by default):
#  1. iturria.sh: the source package, from the upstream tarball (the dist
#     target's, without debian/) and the tree's debian/;
#  2. buildd.sh: its builds as Debian's buildds make them, in a clean root
#     of this release (mmdebstrap --variant=buildd) holding only
#     build-essential and the Build-Depends, as a user who is not root,
#     without network, HOME absent: for this machine's architecture with
#     the tests (every one must run: a test that skips or is disabled
#     fails the build) and with nocheck, and -Pcross,nocheck for each
#     architecture of .ci/taula.txt this release ships. Side by side, as
#     many at once as this row has cores, each with that many jobs;
#  3. eraikuntza.sh: the native builds' checks (the tests, a nocheck root
#     without GoogleTest and the same .deb, blhc, contents, linkage,
#     hardening-check, Static-Built-Using);
#  4. reprotest.sh: the package built twice by reprotest (birsortu.sh);
#  5. kostua.sh and stdbuf.sh: the packaged program's cost and writes;
#  6. lintian.sh: lintian --pedantic over the source and binary packages;
#  7. piuparts.sh, then autopkgtest.sh: the package installed, purged and
#     reinstalled, and debian/tests run on it, in a throwaway root of
#     this release made by erroa.sh;
#  8. pts_gabe.sh: the package built with its tests without /dev/pts;
#  9. gurutzatua.sh: the cross builds' checks (they install for their
#     architecture and run there under qemu-user; Static-Built-Using).
# Nothing is written outside BUILD_DIR: HOME, TMPDIR, sbuild's
# configuration, logs and roots are in it. Exits 0 when every check
# passed, 1 when one failed (with the end of its log). A check that cannot
# run here (a missing tool, a user without user namespaces, piuparts
# without root) fails at that point under CI, saying why; outside CI the
# row ends there with status 77 after "SKIP: <reason>". An architecture
# whose C library the archive lists but does not serve is said with the
# archive's answer, and is no failure.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
iturburua=$(realpath "$hemen/../..")
eraikuntza=${1:-$iturburua/build/deb}
urratsak=$hemen/deb
# shellcheck source=deb/lagungarriak.sh
. "$urratsak/lagungarriak.sh"
hasiera_osoa=$SECONDS

if ! falta=$("$iturburua/test/egiaztapenak/behar_du.sh" dpkg-source dpkg-genchanges dcmd sbuild mmdebstrap \
  cmake ninja g++ readelf lintian autopkgtest piuparts blhc hardening-check valgrind strace stdbuf \
  reprotest dpkg-buildpackage unshare -- true); then
  saltatu "${falta#SKIP: }"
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
paketeak=$eraikuntza/paketeak
mkdir -p "$paketeak"
lagina=$iturburua/test/data/irteera.txt
banaketa=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
ispilua=$(debian_ispilua)

# How the clean roots are made and entered. As root: sbuild's unshare mode
# where the kernel gives a user namespace, else (in a chroot) the
# equivalent root of buildd.sh's chroot way. As another user: sbuild's
# unshare mode with the user's subordinate ids, or nothing.
unshare_egunkaria=$eraikuntza/unshare.log
if [ "$(id -u)" -eq 0 ]; then
  mm_modua=root erro_modua=chroot
  if unshare --user --map-root-user true >"$unshare_egunkaria" 2>&1; then
    buildd_modua=unshare
  else
    buildd_modua=chroot
    echo "the kernel refuses a user namespace here ($(head -n 1 "$unshare_egunkaria")):" \
      "the package is built in an equivalent clean root entered by chroot"
  fi
elif erabiltzaile_izen_eremua "$unshare_egunkaria"; then
  mm_modua=unshare erro_modua=unshare buildd_modua=unshare
else
  saltatu "this user may not make a user namespace with subordinate ids (unshare --user --map-auto: $(head -n 1 "$unshare_egunkaria")), and is not root"
fi
echo "builds: $buildd_modua way (buildd.sh); $(lanak) jobs"

erroa=$eraikuntza/erroa
buildd_tarra=$eraikuntza/buildd.tar
garbitu() {
  # The steps still running in the background end first: they write here.
  wait
  if [ -e "$erroa" ] && awk -v r="$erroa" '$2 == r || index($2, r "/") == 1 {m = 1} END {exit !m}' /proc/self/mounts; then
    echo "FAIL: something is still mounted in $erroa; left in place"
    exit 1
  fi
  # A root made in a user namespace holds files of subordinate ids, which
  # only that namespace may remove.
  if [ "$mm_modua" = unshare ]; then
    unshare --user --map-auto --map-root-user rm -rf --one-file-system "$TMPDIR" "$erroa.tar" "$buildd_tarra" "$paketeak"/*/tmp
  else
    rm -rf --one-file-system "$erroa" "$TMPDIR" "$buildd_tarra"
  fi
}
trap garbitu EXIT
trap 'exit 143' TERM INT

urratsa() {  # urratsa NAME COMMAND...: runs one step, timed, its output indented
  local izena=$1 hasiera=$SECONDS egoera=0
  shift
  echo "== $izena"
  "$@" 2>&1 | sed 's/^/  /' || egoera=$?
  case $egoera in
    0) echo "   $izena: passed in $((SECONDS - hasiera)) s" ;;
    77) echo "   $izena: skipped, after $((SECONDS - hasiera)) s" ;;
    *) echo "   $izena: failed in $((SECONDS - hasiera)) s" ;;
  esac
  [ "$egoera" -eq 0 ] || exit "$egoera"
}

urratsa iturria "$urratsak/iturria.sh" "$iturburua" "$paketeak"
paketearen_datuak "$iturburua"
dsc_fitxategia "$paketeak"

# The roots: the buildd tarball, and the throwaway root for piuparts and
# autopkgtest, made side by side.
mmdebstrap --mode="$mm_modua" --variant=buildd --format=tar "$banaketa" "$buildd_tarra" "$ispilua" \
  >"$eraikuntza/buildd-erroa.log" 2>&1 &
tarra_prozesua=$!
"$urratsak/erroa.sh" "$erro_modua" "$erroa" >"$eraikuntza/erroa.out" 2>&1 &
erro_prozesua=$!
egoera=0
wait "$tarra_prozesua" || egoera=$?
[ "$egoera" -eq 0 ] || huts_egin "mmdebstrap could not make the buildd root" "$eraikuntza/buildd-erroa.log" 80

# The architectures this release ships, as the table's reader gives them:
# NAME:QEMU.
deb_arkuak=$(bash "$hemen/../taula.sh" deb-arch) || { echo "FAIL: .ci/taula.txt cannot be read"; exit 1; }
mapfile -t arkitekturak < <(awk 'NF {print $1 ":" $3}' <<<"$deb_arkuak")
[ "${#arkitekturak[@]}" -gt 0 ] || { echo "FAIL: .ci/taula.txt names no architecture of release '$banaketa'"; exit 1; }

# The builds, side by side: as many at once as the row has cores (two at
# least: much of a build is waiting on the archive), the native ones
# first; each cross build is checked as soon as it is made. Each leaves
# NAME.egoera, its status, beside its output NAME.out.
export ZERRENDA_BUILDD_MODUA=$buildd_modua ZERRENDA_BUILDD_TARRA=$buildd_tarra
eraikitzaileak() {
  local muga lana izena profilak aukerak qemu
  muga=$(lanak)
  [ "$muga" -ge 2 ] || muga=2
  for lana in "natiboa||zerrenda-denak" "nocheck|nocheck|nocheck" "${arkitekturak[@]/#/gurutzatua/}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$muga" ]; do wait -n || true; done
    case $lana in
      gurutzatua/*)
        izena=${lana%%:*} qemu=${lana#*:}
        (e=0; "$urratsak/gurutzatua.sh" "$iturburua" "$paketeak" "$lagina" "${izena#gurutzatua/}" "$qemu" \
          >"$paketeak/$izena.out" 2>&1 || e=$?; echo "$e" >"$paketeak/$izena.egoera") &
        ;;
      *)
        izena=${lana%%|*}
        IFS='|' read -r _ profilak aukerak <<<"$lana"
        (e=0; "$urratsak/buildd.sh" "$buildd_modua" "$buildd_tarra" "$dsc" "$paketeak/$izena" "$arkitektura" \
          "$profilak" "$aukerak parallel=$(lanak)" >"$paketeak/$izena.out" 2>&1 || e=$?; echo "$e" >"$paketeak/$izena.egoera") &
        ;;
    esac
  done
  wait
}
mkdir -p "$paketeak/gurutzatua"
eraikitzaileak &
eraikitzaileen_prozesua=$!
itxaron() {  # itxaron NAME...: waits for the builds NAME, shows them, and fails on a failed one
  local izena egoera=0
  for izena in "$@"; do
    while [ ! -s "$paketeak/$izena.egoera" ]; do sleep 1; done
    echo "== $izena"
    sed 's/^/  /' "$paketeak/$izena.out"
    if [ "$(cat "$paketeak/$izena.egoera")" -ne 0 ]; then
      echo "   $izena: failed"
      egoera=1
    fi
  done
  [ "$egoera" -eq 0 ] || exit 1
}

# While the clean roots build: the host's builds, reprotest's and the one
# without /dev/pts.
urratsa reprotest "$urratsak/reprotest.sh" "$iturburua" "$paketeak"
urratsa pts_gabe "$urratsak/pts_gabe.sh" "$iturburua" "$paketeak"
itxaron natiboa nocheck
urratsa eraikuntza "$urratsak/eraikuntza.sh" "$iturburua" "$paketeak" "$lagina"
"$urratsak/lintian.sh" "$iturburua" "$paketeak" >"$eraikuntza/lintian.out" 2>&1 &
lintian_prozesua=$!
urratsa kostua "$urratsak/kostua.sh" "$iturburua" "$paketeak"
urratsa stdbuf "$urratsak/stdbuf.sh" "$paketeak"
egoera=0
wait "$erro_prozesua" || egoera=$?
[ "$egoera" -eq 0 ] || huts_egin "the throwaway root was not made" "$eraikuntza/erroa.out"
# piuparts first: it works on a copy of the root, which autopkgtest's
# chroot runner then changes.
urratsa piuparts "$urratsak/piuparts.sh" "$iturburua" "$paketeak" "$erroa"
urratsa autopkgtest "$urratsak/autopkgtest.sh" "$iturburua" "$paketeak" "$erroa"
egoera=0
wait "$lintian_prozesua" || egoera=$?
echo "== lintian"
sed 's/^/  /' "$eraikuntza/lintian.out"
[ "$egoera" -eq 0 ] || { echo "FAIL: lintian"; exit 1; }
wait "$eraikitzaileen_prozesua" || true
gurutzatuak=()
for arkua in "${arkitekturak[@]}"; do gurutzatuak+=("gurutzatua/${arkua%%:*}"); done
itxaron "${gurutzatuak[@]}"
echo "deb: every check passed in $((SECONDS - hasiera_osoa)) s"
