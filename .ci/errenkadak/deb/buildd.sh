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
# sbuild's configuration is written beside them (SBUILD_CONFIG: no
# configuration of the user's is read); its session, the roots it unpacks and every
# temporary folder of the tools it runs are in ZERRENDA_ALDI, where the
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
banaketa=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")

rm -rf "$irteera"
mkdir -p "$irteera/egunkariak" "$irteera/emaitza"
irteera=$(realpath "$irteera")
egunkaria=$irteera/buildd.log
konf=$irteera/sbuild.conf

# perl_katea TEXT: TEXT as a Perl string.
perl_katea() { printf "'%s'" "${1//\'/\\\'}"; }
# perl_zerrenda WORD...: the words as a Perl array.
perl_zerrenda() {
  local hitza zerrenda=
  for hitza in "$@"; do zerrenda+="${zerrenda:+, }$(perl_katea "$hitza")"; done
  echo "[$zerrenda]"
}

{
  echo "\$chroot_mode = 'unshare';"
  echo "\$unshare_tmpdir_template = $(perl_katea "$aldi/sbuild.XXXXXXXXXX");"
  echo "\$log_dir = $(perl_katea "$irteera/egunkariak");"
  echo "\$build_dir = $(perl_katea "$irteera/emaitza");"
  echo "\$apt_upgrade = 0;"
  echo "\$apt_distupgrade = 0;"
  echo "\$build_environment = { 'CI' => $(perl_katea "${CI:-}") };"
  if [ -z "$proba_erroa" ]; then
    echo "\$run_lintian = 0;"
    echo "\$run_piuparts = 0;"
    echo "\$run_autopkgtest = 0;"
  else
    lintian_aukerak=(--display-info --pedantic --fail-on "error,warning,info,pedantic")
    # Debian 12's lintian knows Policy up to 4.6.2 and no Static-Built-Using
    # field, which Policy 4.7 gives: both are newer than its data, not faults
    # of the package. Only these two tags, and only there.
    [ "$banaketa" != bookworm ] || lintian_aukerak+=(--suppress-tags "newer-standards-version,unknown-field")
    echo "\$run_lintian = 1;"
    echo "\$lintian_require_success = 1;"
    echo "\$lintian_opts = $(perl_zerrenda "${lintian_aukerak[@]}");"
    # piuparts needs root: root's own, or sudo's for another user. It is in
    # /usr/sbin on Debian 12 and /usr/bin on 13, and runs chroot, which is
    # in /usr/sbin, off a user's PATH.
    echo "\$run_piuparts = 1;"
    echo "\$piuparts_require_success = 1;"
    echo "\$piuparts = $(perl_katea "$(PATH=$PATH:/usr/sbin:/sbin command -v piuparts)");"
    if [ "$(id -u)" -eq 0 ]; then
      echo "\$piuparts_root_args = ['env', 'PATH=/usr/sbin:/usr/bin:/sbin:/bin'];"
    else
      echo "\$piuparts_root_args = ['sudo', '-n', '--'];"
    fi
    # The test root holds apt-utils' debconf, whose working folder apt
    # leaves the first time it preconfigures a package: that folder is the
    # root's, not the package's.
    echo "\$piuparts_opts = $(perl_zerrenda "--basetgz=$proba_erroa" "--distribution=$banaketa" \
      "--mirror=$(debian_ispilua)" --install-remove-install "--tmpdir=$aldi" --ignore=/var/cache/debconf/tmp.ci/);"
    # autopkgtest unpacks the source package in the test root, whose apt
    # lists are empty: --apt-upgrade fetches them first.
    echo "\$run_autopkgtest = 1;"
    echo "\$autopkgtest_require_success = 1;"
    echo "\$autopkgtest_root_args = [''];"
    echo "\$autopkgtest_opts = $(perl_zerrenda --apt-upgrade -- unshare --tarball "$proba_erroa" --prefix "$aldi/autopkgtest.");"
  fi
  echo "1;"
} >"$konf"

aukerak=()
case ,$profilak, in *,nocheck,*) aukerak+=(nocheck) ;; esac
aukerak+=("parallel=$(lanak)")
# The distribution the changelog names, as the upload's .changes would.
agindua=(sbuild --chroot="$aldi/buildd.tar" --dist="$(dpkg-parsechangelog -l "$iturburua/debian/changelog" -S Distribution)"
  --nolog --host="$arkitektura" --no-source --verbose ${profilak:+--profiles="$profilak"} "$dsc")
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
SBUILD_CONFIG=$konf TMPDIR=$aldi DEB_BUILD_OPTIONS="${aukerak[*]}" sbuild_egin >"$egunkaria" 2>&1 </dev/null || egoera=$?
head -n 2 "$egunkaria"
if [ "$egoera" -ne 0 ]; then
  if ukoa=$(artxiboak_ukatua "$egunkaria" "$arkitektura"); then
    echo "REFUSED: the archive lists the C library of $arkitektura but does not serve it: $ukoa"
    exit 3
  fi
  huts_egin "$(lehen_akatsa "$egunkaria")" "$egunkaria"
fi
find "$irteera/emaitza" -maxdepth 1 -type f \( -name '*.deb' -o -name '*.buildinfo' -o -name '*.changes' \) \
  -exec mv -t "$irteera" {} +
ls "$irteera"/*.deb >/dev/null 2>&1 || huts_egin "the build for $arkitektura made no .deb" "$egunkaria"
# What sbuild's summary says of each check it ran.
sed -n 's/^\(Lintian\|Piuparts\|Autopkgtest\|Status\): /buildd.sh: \1: /p' "$egunkaria"
echo "buildd.sh: built in $SECONDS s: $(find "$irteera" -maxdepth 1 -name '*.deb' -printf '%f\n' | sort | paste -sd' ')"
