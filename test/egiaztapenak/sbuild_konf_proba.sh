#!/usr/bin/env bash
# sbuild_konf_proba.sh: the sbuild configuration that the package row's
# builds run with (.ci/errenkadak/deb/buildd.sh), as sbuild itself reads
# and uses it, where the packages' folder, HOME, the test root, the mirror
# and CI hold a quote, a dollar, a backquote, a backslash and spaces, and
# the row's temporary folder (TMPDIR's), the test root and the mirror hold
# the '%' escapes that sbuild rewrites in piuparts' and autopkgtest's
# options (%r, %a, %%, %SBUILD_HOST_ARCH). buildd.sh runs, in sbuild's
# place, a small program that reads the configuration with sbuild's own
# reader (Sbuild::Conf: /etc's, HOME's .sbuildrc and SBUILD_CONFIG's, each
# path pasted into its Perl and shell) and its own command line
# (Sbuild::Options), writes down what it got, and then runs piuparts and
# autopkgtest as sbuild runs them after a build (Sbuild::Build, with its
# expansion of '%' and its shell command line), the two programs being
# this test's, which write down what they were given. For a build with the
# test root and one without:
#  - the configuration loads, and each value arrives as it was given;
#  - piuparts and autopkgtest are given exactly their options, every value
#    in them as it was given;
#  - nothing in them is run: a backquoted command in them that would make
#    a file has not made it;
#  - the source package sbuild is given is the .dsc, with its files beside
#    it; and the built file left in sbuild's build folder reaches
#    PACKAGES_DIR/NAME.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
buildd=$hemen/../../.ci/errenkadak/deb/buildd.sh
# shellcheck source=../../.ci/errenkadak/deb/lagungarriak.sh
. "$hemen/../../.ci/errenkadak/deb/lagungarriak.sh"
alde_idak_ditu || [ "$(id -u)" -eq 0 ] ||
  saltatu "$(id -un) has no subordinate ids in /etc/subuid and /etc/subgid, and buildd.sh runs sbuild with them"
[ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null ||
  saltatu "sbuild runs piuparts through sudo for $(id -un), who may not use sudo without a password"
paketearen_datuak "$hemen/../.."
lana=$(mktemp -d)
trap 'rm -rf "$lana"' EXIT
huts=0

# The values: a folder and a mirror that no shell, Perl nor sed may take
# as code, and in them, and in the row's temporary folder (which sbuild's
# configuration path allows no quote nor space in), each '%' escape of
# sbuild's.
ehunekoak='%r%a%%%SBUILD_HOST_ARCH'
bitxia="$lana/it's a \$HOME \`touch markatua\` b\\c\\\\d $ehunekoak"
ispilua="http://ispilua.invalid/it's/\$HOME/\`touch markatua\`/a\\b\\\\c d/$ehunekoak"
ci_balioa="it's \`touch markatua\` \$HOME \\\\"
aldi=$lana/aldi$ehunekoak
paketeak=$bitxia/paketeak
proba_erroa=$bitxia/proba.tar.gz
banaketa_ezarri
mkdir -p "$paketeak/iturria" "$bitxia/etxea" "$aldi" "$lana/bin"
dsc=$paketeak/iturria/${paketea}_$bertsioa.dsc
printf 'Format: 3.0 (quilt)\nSource: %s\nFiles:\n 0123456789abcdef0123456789abcdef 6 %s\n' \
  "$paketea" "${paketea}_${bertsioa%-*}.orig.tar.gz" >"$dsc"
echo jatorri >"$paketeak/iturria/${paketea}_${bertsioa%-*}.orig.tar.gz"

# sbuild's stand-in: sbuild's reader and its command line, then each value,
# one a line (KEY=VALUE; an array's each element; a hash's KEY:NAME=VALUE),
# the source package it was given and the .changes it names; then
# piuparts and autopkgtest, as sbuild runs them after a build (for a build
# with neither, nothing), and a .deb in sbuild's build folder.
cat >"$lana/bin/sbuild" <<'PERL'
#!/usr/bin/perl
use strict;
use warnings;
use Sbuild::Conf;
use Sbuild::Options;
use Sbuild::Build;
use Sbuild::ChrootRoot;
my $conf = Sbuild::Conf::new() or exit 1;
Sbuild::Options->new($conf, 'sbuild', '1') or exit 1;
my $changes = $conf->get('BUILD_DIR') . '/proba_1_' . $conf->get('HOST_ARCH') . '.changes';
open(my $irteera, '>', $ENV{'ZERRENDA_PROBA_IRTEERA'}) or die "$!";
for my $gakoa (qw(CHROOT_MODE UNSHARE_TMPDIR_TEMPLATE RUN_LINTIAN LINTIAN_REQUIRE_SUCCESS LINTIAN_OPTIONS
  RUN_PIUPARTS RUN_AUTOPKGTEST BUILD_ENVIRONMENT)) {
  my $balioa = $conf->get($gakoa);
  if (ref $balioa eq 'ARRAY') {
    print $irteera "$gakoa=$_\n" for @{$balioa};
  } elsif (ref $balioa eq 'HASH') {
    print $irteera "$gakoa:$_=$balioa->{$_}\n" for sort keys %{$balioa};
  } else {
    print $irteera "$gakoa=" . ($balioa // '') . "\n";
  }
}
print $irteera "dsc=$ARGV[-1]\n";
print $irteera "changes=$changes\n";
close $irteera;
my $eraikuntza = Sbuild::Build->new($ARGV[-1], $conf);
$eraikuntza->set('Changes File', $changes);
# sbuild runs piuparts and autopkgtest while the build's session is still
# open, and asks it things first (sbuild 0.91: the root's foreign
# architectures): this stand-in builds in no root, so the host, by sbuild's
# own Sbuild::ChrootRoot, is that session, and its commands run as the
# user this is (the build's user, 'sbuild' in unshare mode, is no user of
# the host's).
my $saioa = Eraikuntzaren_saioa->new($conf);
$saioa->begin_session() or die "no session\n";
$eraikuntza->set('Session', $saioa);
$eraikuntza->run_piuparts() or die "sbuild's piuparts failed\n";
$eraikuntza->run_autopkgtest() or die "sbuild's autopkgtest failed\n";
open(my $deb, '>', $conf->get('BUILD_DIR') . '/proba_1_all.deb') or die "$!";
close $deb;

package Eraikuntzaren_saioa;
use parent -norequire, 'Sbuild::ChrootRoot';
sub get_command_internal {
  my ($self, $aukerak) = @_;
  $aukerak->{'USER'} = $self->get_conf('USERNAME');
  return $self->SUPER::get_command_internal($aukerak);
}
PERL
# piuparts' and autopkgtest's stand-ins, first on the PATH buildd.sh finds
# them on: each writes its arguments, one a line, to NAME.argv here (sbuild
# gives them none of this test's environment). piuparts runs as root, through
# sudo for another user: its file is left readable whatever the umask.
for programa in piuparts autopkgtest; do
  cat >"$lana/bin/$programa" <<'SH'
#!/bin/sh
umask 022
printf '%s\n' "$@" >"${0%/bin/*}/${0##*/}.argv"
SH
done
chmod +x "$lana/bin/sbuild" "$lana/bin/piuparts" "$lana/bin/autopkgtest"

# argumentuak NAME PROGRAM ARG...: PROGRAM was given exactly ARG..., in
# that order, in build NAME.
argumentuak() {
  local izena=$1 programa=$2
  shift 2
  if [ ! -f "$lana/$programa.argv" ]; then
    echo "FAIL: $izena: sbuild did not run $programa"
    huts=1
  elif ! printf '%s\n' "$@" | diff - "$lana/$programa.argv" >"$lana/$programa.diff"; then
    echo "FAIL: $izena: $programa was not given its options as they were given ('-' expected, '+' given):"
    cat "$lana/$programa.diff"
    huts=1
  fi
}

# kasua NAME TEST_ROOT LINE...: buildd.sh's build NAME, with TEST_ROOT
# (empty: none), passes, and the configuration sbuild read holds each LINE.
kasua() {
  local izena=$1 erroa=$2 lerroa egoera=0 jasoa
  shift 2
  jasoa=$lana/$izena.jasoa
  rm -f "$lana/piuparts.argv" "$lana/autopkgtest.argv"
  (cd "$lana" && PATH=$lana/bin:$PATH HOME=$bitxia/etxea CI=$ci_balioa ZERRENDA_ALDI=$aldi \
    ZERRENDA_DEBIAN_ISPILUA=$ispilua ZERRENDA_PROBA_IRTEERA=$jasoa \
    "$buildd" "$paketeak" "$izena" - - ${erroa:+"$erroa"}) >"$lana/$izena.out" 2>&1 || egoera=$?
  if [ "$egoera" -ne 0 ] || [ ! -f "$jasoa" ]; then
    echo "FAIL: $izena: buildd.sh ended with status $egoera, or sbuild's reader wrote nothing:"
    cat "$lana/$izena.out"
    huts=1
    return 0
  fi
  for lerroa in "$@"; do
    grep -qxF -- "$lerroa" "$jasoa" || { echo "FAIL: $izena: sbuild did not read '$lerroa'; it read:"; cat "$jasoa"; huts=1; }
  done
  local emandakoa
  emandakoa=$(sed -n 's/^dsc=//p' "$jasoa")
  if ! cmp -s "$emandakoa" "$dsc" || ! cmp -s "$(dirname "$emandakoa")/${paketea}_${bertsioa%-*}.orig.tar.gz" \
    "$paketeak/iturria/${paketea}_${bertsioa%-*}.orig.tar.gz"; then
    echo "FAIL: $izena: sbuild was given '$emandakoa', not the .dsc with its files beside it"
    huts=1
  fi
  [ -f "$paketeak/$izena/proba_1_all.deb" ] ||
    { echo "FAIL: $izena: the built file did not reach $paketeak/$izena"; ls -R "$paketeak"; huts=1; }
}

kasua probekin "$proba_erroa" "CHROOT_MODE=unshare" "BUILD_ENVIRONMENT:CI=$ci_balioa" \
  RUN_LINTIAN=1 LINTIAN_REQUIRE_SUCCESS=1 RUN_PIUPARTS=1 RUN_AUTOPKGTEST=1 "UNSHARE_TMPDIR_TEMPLATE=$aldi/sbuild.XXXXXXXXXX"
emandakoa=$(sed -n 's/^dsc=//p' "$lana/probekin.jasoa")
changes=$(sed -n 's/^changes=//p' "$lana/probekin.jasoa")
argumentuak probekin piuparts --install-remove-install --ignore=/var/cache/debconf/tmp.ci/ "$changes" \
  "--basetgz=$proba_erroa" "--distribution=$banaketa" "--mirror=$ispilua" "--tmpdir=$aldi"
argumentuak probekin autopkgtest "$emandakoa" "$changes" --apt-upgrade -- unshare \
  --tarball "$proba_erroa" --prefix "$aldi/autopkgtest."
kasua probarik_gabe "" "BUILD_ENVIRONMENT:CI=$ci_balioa" RUN_LINTIAN=0 RUN_PIUPARTS=0 RUN_AUTOPKGTEST=0
for programa in piuparts autopkgtest; do
  [ ! -f "$lana/$programa.argv" ] || { echo "FAIL: probarik_gabe: sbuild ran $programa with no test root"; huts=1; }
done

# lintian, with the options sbuild read for the build with the tests, over
# a small .deb that has each fault that the package's checks leave to
# lintian, one at a time: lintian fails on that tag alone (--tags), at
# the severity it has (an error, a warning, an information); and it passes
# the same .deb without the fault. sbuild fails the build when lintian
# fails (LINTIAN_REQUIRE_SUCCESS, above).
mapfile -t lintian_aukerak < <(sed -n 's/^LINTIAN_OPTIONS=//p' "$lana/probekin.jasoa")
ld=$lana/lintian
mkdir -p "$ld/etxea"
printf '#include <stdio.h>\nint main(void) { return puts("kaixo") < 0; }\n' >"$ld/p.c"
# deb_egin NAME FAULT: the package's files, with FAULT (shell code run in
# its root, $1), made into NAME.deb.
deb_egin() {
  local erroa=$ld/$1
  mkdir -p "$erroa/DEBIAN" "$erroa/usr/bin" "$erroa/usr/share/man/man1" "$erroa/usr/share/doc/proba"
  gcc -O2 -fPIE -pie -Wl,-z,relro -Wl,-z,now -o "$erroa/usr/bin/proba" "$ld/p.c"
  strip --remove-section=.comment --remove-section=.note "$erroa/usr/bin/proba"
  printf '.TH PROBA 1\n.SH NAME\nproba \\- a test\n' | gzip -9n >"$erroa/usr/share/man/man1/proba.1.gz"
  printf 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n\nFiles: *\nCopyright: 2027 A B\nLicense: MIT\n' \
    >"$erroa/usr/share/doc/proba/copyright"
  printf 'proba (1.0-1) unstable; urgency=low\n\n  * A test.\n\n -- A B <a@b.invalid>  Sat, 02 Jan 2027 00:00:00 +0000\n' |
    gzip -9n >"$erroa/usr/share/doc/proba/changelog.Debian.gz"
  printf 'Package: proba\nVersion: 1.0-1\nArchitecture: %s\nMaintainer: A B <a@b.invalid>\nDepends: libc6\nSection: utils\nPriority: optional\nDescription: a test\n A package for a test.\n' \
    "$(dpkg --print-architecture)" >"$erroa/DEBIAN/control"
  # A package's modes, whatever the umask this runs under (dpkg-deb refuses
  # a control folder of 0700).
  chmod -R u=rwX,go=rX "$erroa"
  sh -ec "$2" akatsa "$erroa"
  dpkg-deb --root-owner-group -b "$erroa" "$ld/$1.deb" >/dev/null
}
# lintian_egin DEB TAGS: lintian's status over DEB, on TAGS alone.
lintian_egin() {
  HOME=$ld/etxea XDG_CACHE_HOME=$ld/etxea/.cache lintian "${lintian_aukerak[@]}" --tags "$2" "$1" >"$1.lintian" 2>&1
}
deb_egin ona :
etiketak=
# TAG|FAULT
while IFS='|' read -r etiketa akatsa; do
  etiketak+=${etiketak:+,}$etiketa
  deb_egin "$etiketa" "$akatsa"
  if lintian_egin "$ld/$etiketa.deb" "$etiketa" || ! grep -q ": $etiketa" "$ld/$etiketa.deb.lintian"; then
    echo "FAIL: lintian, with sbuild's options, does not fail a .deb on $etiketa; it said:"
    cat "$ld/$etiketa.deb.lintian"
    huts=1
  fi
done <<'TAULA'
unstripped-binary-or-object|gcc -O2 -fPIE -pie -Wl,-z,relro -Wl,-z,now -o "$1/usr/bin/proba" "${1%/*}/p.c"
hardening-no-pie|gcc -O2 -no-pie -Wl,-z,relro -Wl,-z,now -o "$1/usr/bin/proba" "${1%/*}/p.c"; strip "$1/usr/bin/proba"
hardening-no-relro|gcc -O2 -fPIE -pie -Wl,-z,norelro -Wl,-z,now -o "$1/usr/bin/proba" "${1%/*}/p.c"; strip "$1/usr/bin/proba"
hardening-no-bindnow|gcc -O2 -fPIE -pie -Wl,-z,relro -Wl,-z,lazy -o "$1/usr/bin/proba" "${1%/*}/p.c"; strip "$1/usr/bin/proba"
no-copyright-file|rm "$1/usr/share/doc/proba/copyright"
no-changelog|rm "$1/usr/share/doc/proba/changelog.Debian.gz"
uncompressed-manual-page|gunzip "$1/usr/share/man/man1/proba.1.gz"
no-manual-page|rm "$1/usr/share/man/man1/proba.1.gz"
TAULA
if ! lintian_egin "$ld/ona.deb" "$etiketak"; then
  echo "FAIL: lintian, with sbuild's options, fails the .deb without those faults on $etiketak:"
  cat "$ld/ona.deb.lintian"
  huts=1
fi

markak=$(find "$lana" -name markatua)
if [ -n "$markak" ]; then
  echo "FAIL: a backquoted command in the values was run: it made $markak"
  huts=1
fi
[ "$huts" -eq 0 ] || exit 1
echo "buildd.sh's sbuild configuration: every value, with quotes, dollars, backquotes, backslashes, spaces and sbuild's '%' escapes, read by sbuild and given to piuparts and autopkgtest as given, nothing in it run; its lintian fails a .deb on each of $etiketak"
