#!/usr/bin/env bash
# deb.sh [BUILD_DIR]: the Debian package's row. From debian/, with
# dpkg-buildpackage, in BUILD_DIR (build/deb under the sources by default):
#  1. eraikuntza.sh: the source and binary packages from the upstream
#     tarball (the dist target's) as PACKAGE_VERSION.orig.tar.gz, with
#     the tests; the .dsc, unpacked by dpkg-source -x elsewhere, built
#     again with nocheck, to the same .deb bit for bit; blhc, the contents,
#     the linkage, hardening-check and Static-Built-Using;
#  1b. reprotest.sh: Debian's reprotest over the .dsc with nocheck, a
#     control build against one that varies time, locale, build path,
#     file order, umask and the rest;
#  2. kostua.sh: the packaged program's instructions against the floor;
#  3. stdbuf.sh: one write per piece under every stdbuf mode;
#  4. gurutzatua.sh: the .dsc cross-built for every architecture of
#     .ci/taula.txt this release ships (-Pcross,nocheck), each program run
#     under qemu-user, and for arm64 and s390x with the tests too, under a
#     binfmt_misc of a user namespace's own;
#  5. lintian.sh: lintian --pedantic over the .changes, source package
#     included, no error or warning but those of a lintian older than the
#     package;
#  6. autopkgtest.sh: debian/tests on the installed package in a throwaway
#     Debian root made by erroa.sh while the package builds;
#  7. pts_gabe.sh: the package built with its tests where there is no
#     pseudo-terminal (/dev/pts emptied in a mount namespace of its own).
# Nothing is written outside BUILD_DIR: HOME, TMPDIR and the XDG folders of
# every tool are in it. Runs as root or as any user, and never asks for
# more privilege. Exits 0 when every check passed, 1 when one failed (with
# the end of its log), and 77 after a line "SKIP: <reason>" when a tool is
# missing, or when this machine allows no throwaway root (a user without
# user namespaces), or an architecture's libraries or a binfmt_misc of a
# user namespace's own are missing, and every other check passed.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
iturburua=$(realpath "$hemen/../..")
eraikuntza=${1:-$iturburua/build/deb}
urratsak=$hemen/deb
# shellcheck source=deb/lagungarriak.sh
. "$urratsak/lagungarriak.sh"

# The tools, checked as the project's other checks check theirs: a missing
# one says SKIP and ends the row with status 77.
"$iturburua/test/egiaztapenak/behar_du.sh" dpkg-buildpackage dpkg-checkbuilddeps dh cmake ninja g++ \
  readelf lintian autopkgtest mmdebstrap blhc hardening-check valgrind strace stdbuf -- true
if ! beharrak=$(cd "$iturburua" && dpkg-checkbuilddeps 2>&1); then
  echo "SKIP: the package's build dependencies are missing: ${beharrak##*: }"
  exit 77
fi

# BUILD_DIR is emptied: only a folder this row made, or a new one.
marka=$eraikuntza/.zerrenda-deb-errenkada
if [ -d "$eraikuntza" ] && [ -n "$(ls -A "$eraikuntza")" ] && [ ! -f "$marka" ]; then
  echo "FAIL: $eraikuntza holds files this row did not make; give another BUILD_DIR"
  exit 1
fi
mkdir -p "$eraikuntza"
eraikuntza=$(realpath "$eraikuntza")
find "$eraikuntza" -mindepth 1 -maxdepth 1 ! -name "$(basename "$marka")" -exec rm -rf {} +
touch "$marka"
# Every tool's HOME, XDG folders and temporary files, in BUILD_DIR.
etxea_eraikuntzan "$eraikuntza"
paketeak=$eraikuntza/paketeak

# The throwaway root: in a user namespace where this machine allows one
# (autopkgtest's unshare runner maps the user's subordinate ids, as
# --map-auto does), else, as root, a plain folder for the chroot runner.
erroa=$eraikuntza/erroa
saltatuak=()  # the checks skipped, each with why, said at the end
unshare_egunkaria=$eraikuntza/unshare.log
if erabiltzaile_izen_eremua "$unshare_egunkaria"; then
  erro_modua=unshare
elif [ "$(id -u)" -eq 0 ]; then
  erro_modua=chroot
else
  erro_modua=
  saltatuak+=("autopkgtest: this user may not make a user namespace with subordinate ids (unshare --user --map-auto: $(head -n 1 "$unshare_egunkaria")), and is not root")
fi
garbitu() {
  # The steps still running in the background end first: they write here.
  wait
  # A root made in a user namespace holds files of subordinate ids, which
  # only that namespace may remove; the chroot runner mounts nothing, and
  # should anything be mounted in the folder all the same, it is left.
  if [ -e "$erroa" ] && awk -v r="$erroa" '$2 == r || index($2, r "/") == 1 {m = 1} END {exit !m}' /proc/self/mounts; then
    echo "FAIL: something is still mounted in $erroa; left in place"
    exit 1
  fi
  if [ "$erro_modua" = unshare ]; then
    unshare --user --map-auto --map-root-user rm -rf --one-file-system "$TMPDIR" "$erroa.tar"
  else
    rm -rf --one-file-system "$erroa" "$TMPDIR"
  fi
}
trap garbitu EXIT
trap 'exit 143' TERM INT
erro_prozesua=
if [ -n "$erro_modua" ]; then
  "$urratsak/erroa.sh" "$erro_modua" "$erroa" >"$eraikuntza/erroa.out" 2>&1 &
  erro_prozesua=$!
fi

urratsa() {  # urratsa NAME COMMAND...: runs one step, timed, its output indented
  local izena=$1 hasiera=$SECONDS egoera=0
  shift
  echo "== $izena"
  "$@" 2>&1 | sed 's/^/  /' || egoera=$?
  case $egoera in
    0) echo "   $izena: passed in $((SECONDS - hasiera)) s" ;;
    77) echo "   $izena: passed but for what it skipped, in $((SECONDS - hasiera)) s" ;;
    *) echo "   $izena: failed in $((SECONDS - hasiera)) s" ;;
  esac
  return "$egoera"
}

# urratsa_saltagarria NAME REASON COMMAND...: a step that ends 77 when what
# it needs is missing here: the row goes on, and REASON is said at the end.
# Any other failure ends the row.
urratsa_saltagarria() {
  local izena=$1 arrazoia=$2 egoera=0
  shift 2
  urratsa "$izena" "$@" || egoera=$?
  case $egoera in
    0) ;;
    77) saltatuak+=("$arrazoia") ;;
    *) exit "$egoera" ;;
  esac
}

lagina=$iturburua/test/data/irteera.txt
urratsa eraikuntza "$urratsak/eraikuntza.sh" "$iturburua" "$paketeak" "$lagina"
# lintian takes a while on its own and needs nothing else: it runs beside
# the other checks.
"$urratsak/lintian.sh" "$iturburua" "$paketeak" >"$eraikuntza/lintian.out" 2>&1 &
lintian_prozesua=$!
urratsa_saltagarria reprotest "reprotest: a tool it needs is missing" "$urratsak/reprotest.sh" "$iturburua" "$paketeak"
urratsa kostua "$urratsak/kostua.sh" "$iturburua" "$paketeak"
urratsa stdbuf "$urratsak/stdbuf.sh" "$paketeak"
# 77: some architecture or the build with the tests was skipped, saying why.
urratsa_saltagarria gurutzatua "cross builds: some were skipped (the SKIP lines above)" "$urratsak/gurutzatua.sh" "$iturburua" "$paketeak" "$lagina"
if [ -n "$erro_prozesua" ]; then
  egoera=0
  wait "$erro_prozesua" || egoera=$?
  [ "$egoera" -eq 0 ] || huts_egin "the throwaway root was not made" "$eraikuntza/erroa.out"
  urratsa autopkgtest "$urratsak/autopkgtest.sh" "$iturburua" "$paketeak" "$erroa"
fi
egoera=0
wait "$lintian_prozesua" || egoera=$?
echo "== lintian"
sed 's/^/  /' "$eraikuntza/lintian.out"
[ "$egoera" -eq 0 ] || { echo "FAIL: lintian"; exit 1; }
urratsa_saltagarria pts_gabe "the build without /dev/pts: no mount namespace here" "$urratsak/pts_gabe.sh" "$iturburua" "$paketeak"

if [ "${#saltatuak[@]}" -gt 0 ]; then
  for saltatua in "${saltatuak[@]}"; do
    echo "SKIP: $saltatua; every other check passed"
  done
  exit 77
fi
echo "deb: every check passed"
