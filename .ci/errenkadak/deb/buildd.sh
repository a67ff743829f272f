#!/usr/bin/env bash
# buildd.sh PACKAGES_DIR NAME [ARCH [PROFILES [TEST_ROOT]]]: one sbuild
# call, which builds the binary packages of the source package (iturria.sh's,
# in PACKAGES_DIR/iturria) into PACKAGES_DIR/NAME, as Debian's buildds build them: in a clean root
# unpacked from the buildd tarball (erroa.sh's, in the row's temporary
# folder ZERRENDA_ALDI), into which only the Build-Depends are installed,
# as a user who is not root, without network, HOME pointing nowhere. For
# ARCH (this machine's when empty or -) with the build profiles PROFILES (none for -)
# (nocheck among them: DEB_BUILD_OPTIONS gets nocheck too). The builds'
# environment carries CI as this run has it: under CI a test that skips
# fails the build.
#
# With TEST_ROOT (erroa.sh's proba tarball), sbuild goes on, after the
# build, to run this release's lintian in the build's root (pedantic, the
# informational tags shown, any tag of error, warning, information or
# pedantry failing: an override that no longer matches is one, and so is a
# Standards-Version older than this lintian's Policy), then piuparts
# (install and purge, then install, remove, install again) and autopkgtest
# (debian/tests, by its unshare runner), each in a root unpacked from
# TEST_ROOT; each must pass.
#
# sbuild's configuration is the committed sbuild.conf, its values given in
# the environment (SBUILD_CONFIG, HOME empty: no configuration of the
# user's is read), and a copy beside the packages; its session, the roots it unpacks, every
# temporary folder of the tools it runs, and its own work, are in ZERRENDA_ALDI, where the
# subordinate ids may enter. Its user namespace maps a subordinate id range
# of this user; where /etc/subuid gives root none, one is given through a
# file bound over /etc/subuid and /etc/subgid in a mount namespace of the
# build's own, and /etc stays as it was. The .deb, .buildinfo and .changes
# files go to PACKAGES_DIR/NAME (made anew), the log to its buildd.log. A failed
# build says first, in its "FAIL: " line, the log's first error.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
iturburua=$(realpath "$hemen/../../..")
paketearen_datuak "$iturburua"
paketeak=$1
dsc_fitxategia "$paketeak"
irteera=$1/$2
arkitektura=${3:--}
profilak=${4:--}
proba_erroa=${5:-}
# "-" for an empty ARCH or PROFILES, as CTest's command lines give them.
[ "$arkitektura" != - ] || arkitektura=$(dpkg --print-architecture)
[ "$profilak" != - ] || profilak=
aldi=${ZERRENDA_ALDI:?the temporary folder of the row}
banaketa_ezarri

rm -rf "$irteera"
mkdir -p "$irteera/egunkariak"
irteera=$(realpath "$irteera")
egunkaria=$irteera/buildd.log

# sbuild's own work is in a folder of this build's in ZERRENDA_ALDI, whose
# path is plain: sbuild pastes its configuration file's path, and HOME's,
# into Perl and shell text that it evaluates, and hands the build folder's
# to the tools it runs. So its configuration (the committed sbuild.conf,
# whose every value comes from the environment), the source package (a
# copy of the .dsc and its files), its HOME (empty), its logs and the
# built files are there, and the built files are moved to PACKAGES_DIR/NAME
# after. The sources' own path is left as it is.
if zergatik=$(bide_araua sbuild "$aldi"); then
  echo "FAIL: ZERRENDA_ALDI: $zergatik"
  exit 1
fi
lana=$aldi/buildd/$2
rm -rf "$lana"
mkdir -p "$lana/egunkariak" "$lana/emaitza" "$lana/iturria" "$lana/etxea"
konf=$lana/sbuild.conf
cp "$hemen/sbuild.conf" "$konf"
cp "$dsc" "$lana/iturria/"
sed -n '/^Files:/,/^[^ ]/ s/^ [0-9a-f]* [0-9]* //p' "$dsc" | while read -r izena; do
  cp "$(dirname "$dsc")/$izena" "$lana/iturria/"
done
# The lintian tags Debian 12's lintian cannot know: it knows Policy up to
# 4.6.2 and no Static-Built-Using field, which Policy 4.7 gives: both are
# newer than its data, not faults of the package. Only these two tags, and
# only there.
ezkutatu=
[ "$banaketa" != bookworm ] || ezkutatu=newer-standards-version,unknown-field
ispilua=$(debian_ispilua)
# piuparts is in /usr/sbin on Debian 12 and /usr/bin on 13.
piuparts=$(PATH=$PATH:/usr/sbin:/sbin command -v piuparts || true)
autopkgtest=$(command -v autopkgtest || true)
export ZERRENDA_SBUILD_ALDI=$aldi ZERRENDA_SBUILD_EGUNKARIAK=$lana/egunkariak ZERRENDA_SBUILD_EMAITZA=$lana/emaitza \
  ZERRENDA_SBUILD_PROBA_ERROA=$proba_erroa ZERRENDA_SBUILD_BANAKETA=$banaketa ZERRENDA_SBUILD_ISPILUA=$ispilua \
  ZERRENDA_SBUILD_PIUPARTS=$piuparts ZERRENDA_SBUILD_AUTOPKGTEST=$autopkgtest \
  ZERRENDA_SBUILD_AMAIERAN=$hemen/amaieran.sh ZERRENDA_SBUILD_LINTIAN_EZKUTATU=$ezkutatu

aukerak=()
case ,$profilak, in *,nocheck,*) aukerak+=(nocheck) ;; esac
aukerak+=("parallel=$(lanak)")
# The distribution the changelog names, as the upload's .changes would.
agindua=(sbuild --chroot="$aldi/buildd.tar" --dist="$(dpkg-parsechangelog -l "$iturburua/debian/changelog" -S Distribution)"
  --nolog --host="$arkitektura" --no-source --verbose ${profilak:+--profiles="$profilak"} "$lana/iturria/$(basename "$dsc")")
erabiltzailea=$(id -un)
sbuild_egin() {
  echo "buildd.sh: sbuild --chroot-mode=unshare in Debian $banaketa's buildd root, for $arkitektura${profilak:+ with profiles $profilak}${proba_erroa:+, then lintian, piuparts and autopkgtest}"
  if alde_idak_ditu; then
    echo "buildd.sh: the subordinate ids of $erabiltzailea in /etc/subuid and /etc/subgid"
  else
    echo "buildd.sh: the subordinate ids 1000000:65536 of $erabiltzailea, bound over /etc/subuid and /etc/subgid for this build"
  fi
  alde_idekin "$irteera/subid" "${agindua[@]}"
}
egoera=0
unset DEB_BUILD_PROFILES MAKEFLAGS MFLAGS MAKELEVEL
(cd "$lana" && SBUILD_CONFIG=$konf HOME=$lana/etxea TMPDIR=$aldi DEB_BUILD_OPTIONS="${aukerak[*]}" sbuild_egin) >"$egunkaria" 2>&1 </dev/null ||
  egoera=$?
cp -a "$konf" "$irteera/"
cp -a "$lana/egunkariak/." "$irteera/egunkariak/"
head -n 2 "$egunkaria"
if [ "$egoera" -ne 0 ]; then
  if ukoa=$(artxiboak_ukatua "$egunkaria" "$arkitektura"); then
    echo "REFUSED: the archive lists the C library of $arkitektura but does not serve it: $ukoa"
    exit 3
  fi
  huts_egin "$(lehen_akatsa "$egunkaria")" "$egunkaria"
fi
find "$lana/emaitza" -maxdepth 1 -type f \( -name '*.deb' -o -name '*.buildinfo' -o -name '*.changes' \) \
  -exec mv -t "$irteera" {} +
ls "$irteera"/*.deb >/dev/null 2>&1 || huts_egin "the build for $arkitektura made no .deb" "$egunkaria"
# What sbuild's summary says of each check it ran.
sed -n 's/^\(Lintian\|Piuparts\|Autopkgtest\|Status\): /buildd.sh: \1: /p' "$egunkaria"
echo "buildd.sh: built in $SECONDS s: $(find "$irteera" -maxdepth 1 -name '*.deb' -printf '%f\n' | sort | paste -sd' ')"
