#!/usr/bin/env bash
# sbuild_konf_proba.sh: the sbuild configuration that the package row's
# builds run with (.ci/errenkadak/deb/buildd.sh), as sbuild itself reads
# it, where the packages' folder, HOME, the test root, the mirror and CI
# hold a quote, a dollar, a backquote, a backslash and spaces. buildd.sh
# runs, in sbuild's place, a small program that reads the configuration
# with sbuild's own reader (Sbuild::Conf: /etc's, HOME's .sbuildrc and
# SBUILD_CONFIG's, each path pasted into its Perl and shell) and writes
# down what it got. For a build with the test root and one without:
#  - the configuration loads, and each value arrives as it was given;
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
paketearen_datuak "$hemen/../.."
lana=$(mktemp -d)
trap 'rm -rf "$lana"' EXIT
huts=0

# The values: a folder and a mirror that no shell, Perl nor sed may take
# as code.
bitxia="$lana/it's a \$HOME \`touch markatua\` b\\c\\\\d"
ispilua="http://ispilua.invalid/it's/\$HOME/\`touch markatua\`/a\\b\\\\c d"
ci_balioa="it's \`touch markatua\` \$HOME \\\\"
paketeak=$bitxia/paketeak
proba_erroa=$bitxia/proba.tar.gz
mkdir -p "$paketeak/iturria" "$bitxia/etxea" "$lana/aldi" "$lana/bin"
dsc=$paketeak/iturria/${paketea}_$bertsioa.dsc
printf 'Format: 3.0 (quilt)\nSource: %s\nFiles:\n 0123456789abcdef0123456789abcdef 6 %s\n' \
  "$paketea" "${paketea}_${bertsioa%-*}.orig.tar.gz" >"$dsc"
echo jatorri >"$paketeak/iturria/${paketea}_${bertsioa%-*}.orig.tar.gz"

# sbuild's stand-in: sbuild's reader, then each value, one a line
# (KEY=VALUE; an array's each element; a hash's KEY:NAME=VALUE), the
# source package it was given, and a .deb in sbuild's build folder.
cat >"$lana/bin/sbuild" <<'PERL'
#!/usr/bin/perl
use strict;
use warnings;
use Sbuild::Conf;
my $conf = Sbuild::Conf::new();
open(my $irteera, '>', $ENV{'ZERRENDA_PROBA_IRTEERA'}) or die "$!";
for my $gakoa (qw(CHROOT_MODE UNSHARE_TMPDIR_TEMPLATE RUN_LINTIAN RUN_PIUPARTS RUN_AUTOPKGTEST
  PIUPARTS_OPTIONS AUTOPKGTEST_OPTIONS BUILD_ENVIRONMENT)) {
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
close $irteera;
open(my $deb, '>', $conf->get('BUILD_DIR') . '/proba_1_all.deb') or die "$!";
close $deb;
PERL
chmod +x "$lana/bin/sbuild"

# kasua NAME TEST_ROOT LINE...: buildd.sh's build NAME, with TEST_ROOT
# (empty: none), passes, and the configuration sbuild read holds each LINE.
kasua() {
  local izena=$1 erroa=$2 lerroa egoera=0 jasoa
  shift 2
  jasoa=$lana/$izena.jasoa
  (cd "$lana" && PATH=$lana/bin:$PATH HOME=$bitxia/etxea CI=$ci_balioa ZERRENDA_ALDI=$lana/aldi \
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
  RUN_LINTIAN=1 RUN_PIUPARTS=1 RUN_AUTOPKGTEST=1 "PIUPARTS_OPTIONS=--basetgz=$proba_erroa" \
  "PIUPARTS_OPTIONS=--mirror=$ispilua" "AUTOPKGTEST_OPTIONS=$proba_erroa"
kasua probarik_gabe "" "BUILD_ENVIRONMENT:CI=$ci_balioa" RUN_LINTIAN=0 RUN_PIUPARTS=0 RUN_AUTOPKGTEST=0

markak=$(find "$lana" -name markatua)
if [ -n "$markak" ]; then
  echo "FAIL: a backquoted command in the values was run: it made $markak"
  huts=1
fi
[ "$huts" -eq 0 ] || exit 1
echo "buildd.sh's sbuild configuration: every value, with quotes, dollars, backquotes, backslashes and spaces, read by sbuild as given, nothing in it run"
