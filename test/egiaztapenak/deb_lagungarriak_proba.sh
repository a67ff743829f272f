#!/usr/bin/env bash
# deb_lagungarriak_proba.sh: how the package row's steps read a build's
# log (.ci/errenkadak/deb/lagungarriak.sh), over small logs in the forms
# the tools write them. probak_denak passes a build whose CTest summary
# says every test of at least one passed, none listed as not run (or,
# for the step without /dev/pts, the terminal's test alone), and fails any
# other with a line that says why, naming the tests that did not run; probarik_ez passes a log with
# no CTest summary and fails one that has it; lehen_akatsa gives the first
# line that says what went wrong, as the matrix's table shows it (CTest's
# padding dots gone, a test's own "FAIL: " said once), else the last line;
# bide_araua sbuild names the first character of a path that a shell or
# Perl would read; erroa.sh says, in its first line, that apt refuses the
# archive's Release file as past its date.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=../../.ci/errenkadak/deb/lagungarriak.sh
. "$hemen/../../.ci/errenkadak/deb/lagungarriak.sh"
lana=$(mktemp -d)
trap 'rm -rf "$lana"' EXIT
huts=0
egunkaria=$lana/buildd.log

# kasua FUNCTION STATUS LINE LOG: FUNCTION over a log holding LOG (its
# "\n" lines) ends with STATUS and its first line of output is LINE.
kasua() {
  local funtzioa=$1 espero=$2 lerroa=$3 egoera=0 irteera
  printf '%b\n' "$4" >"$egunkaria"
  irteera=$("$funtzioa" "$egunkaria" "the build" 2>&1) || egoera=$?
  if [ "$egoera" -ne "$espero" ] || [ "$(head -n 1 <<<"$irteera")" != "$lerroa" ]; then
    echo "FAIL: $funtzioa over '$4': status $egoera (not $espero), said:"
    echo "$irteera"
    echo "not, first: $lerroa"
    huts=1
  fi
}

guztiak='100% tests passed, 0 tests failed out of 272'
# The step without /dev/pts: its terminal's test, and it alone, must skip.
pts_probak() { probak_denak "$1" "$2" "*/terminal_gordina (Skipped)"; }
terminala='\t 17 - Exekutagarria/Hartzaileak.Idazten/terminal_gordina (Skipped)'
# FUNCTION|STATUS|LINE|LOG
while IFS='|' read -r funtzioa espero lerroa edukia; do
  kasua "$funtzioa" "$espero" "$lerroa" "$edukia"
done <<TAULA
probak_denak|0|the build: $guztiak|dh_auto_test\n$guztiak\n\nTotal Test time (real) =   9.81 sec
probak_denak|1|FAIL: the build did not pass them all: '99% tests passed, 1 tests failed out of 272'; the end of $egunkaria:|99% tests passed, 1 tests failed out of 272
probak_denak|1|FAIL: the build did not pass them all: 'no summary from CTest'; the end of $egunkaria:|dh_auto_test\nNo tests were found!!!
probak_denak|1|FAIL: the build did not pass them all: '100% tests passed, 0 tests failed out of 0'; the end of $egunkaria:|100% tests passed, 0 tests failed out of 0
probak_denak|1|FAIL: tests did not run in the build: Itxiera.Azkena (Skipped); the end of $egunkaria:|$guztiak\n\nThe following tests did not run:\n\t242 - Itxiera.Azkena (Skipped)
probak_denak|1|FAIL: tests did not run in the build: Itxiera.Bat (Disabled), Itxiera.Azkena (Skipped); the end of $egunkaria:|$guztiak\n\nTotal Test time (real) =   9.81 sec\n\nThe following tests did not run:\n\t  3 - Itxiera.Bat (Disabled)\n\t242 - Itxiera.Azkena (Skipped)
probak_denak|1|FAIL: the build did not pass them all: '99% tests passed, 1 tests failed out of 272'; the end of $egunkaria:|99% tests passed, 1 tests failed out of 272\n\nThe following tests FAILED:\n\t  1 - Luzea (Timeout)
pts_probak|0|the build: $guztiak|$guztiak\n\nThe following tests did not run:\n$terminala\n\nThe following tests FAILED:\n
pts_probak|1|FAIL: in the build, the test */terminal_gordina (Skipped), and it alone, must not run; did not run: none; the end of $egunkaria:|$guztiak
pts_probak|1|FAIL: in the build, the test */terminal_gordina (Skipped), and it alone, must not run; did not run: Exekutagarria/Hartzaileak.Idazten/terminal_gordina (Skipped), Itxiera.Azkena (Disabled); the end of $egunkaria:|$guztiak\nThe following tests did not run:\n$terminala\n\t242 - Itxiera.Azkena (Disabled)
pts_probak|1|FAIL: in the build, the test */terminal_gordina (Skipped), and it alone, must not run; did not run: Itxiera.Azkena (Skipped); the end of $egunkaria:|$guztiak\nThe following tests did not run:\n\t242 - Itxiera.Azkena (Skipped)
pts_probak|1|FAIL: the build did not pass them all: '99% tests passed, 1 tests failed out of 272'; the end of $egunkaria:|99% tests passed, 1 tests failed out of 272\nThe following tests did not run:\n$terminala
probarik_ez|0||dh_auto_test: nocheck\ndpkg-deb: building package 'erakutsi-zerrenda'
probarik_ez|1|FAIL: the build ran the tests; the end of $egunkaria:|dh_auto_test\n$guztiak
lehen_akatsa|0|tar: ./x/sbuild.Xd: Cannot open: Permission denied|I: unpacking\ntar: ./x/sbuild.Xd: Cannot open: Permission denied\nE: Error creating chroot session: skipping
lehen_akatsa|0|E: Build failure (dpkg-buildpackage died)|Status: attempted\nE: Build failure (dpkg-buildpackage died)\nlast
lehen_akatsa|0|W: erakutsi-zerrenda: priority-extra-is-replaced-by-priority-optional|N: Using profile debian/main.\nW: erakutsi-zerrenda: priority-extra-is-replaced-by-priority-optional\nN: 1 tag overridden
lehen_akatsa|0|I: erakutsi-zerrenda source: unused-override no-homepage-field|I: Lintian run started\nI: erakutsi-zerrenda source: unused-override no-homepage-field\nN: 1 tag overridden
lehen_akatsa|0|242/272 Test #242: Itxiera.Azkena Failed 0.01 sec|241/272 Test #241: Itxiera.Bat .............   Passed    0.01 sec\n242/272 Test #242: Itxiera.Azkena ..........***Failed    0.01 sec
lehen_akatsa|0|0m12.3s ERROR: FAIL: Package purging left files on system:|0m1.0s INFO: Running piuparts\n0m12.3s ERROR: FAIL: Package purging left files on system:
lehen_akatsa|0|the output differs|irteera: running\nFAIL: the output differs
lehen_akatsa|0|Finished at 2027-01-01T06:00:00Z|Build started\nFinished at 2027-01-01T06:00:00Z
TAULA

# bide_araua sbuild: a plain path says nothing; another, its first
# character that a shell or Perl would read ("\" escapes as printf's %b).
# PATH|STATUS|SAID
while IFS='|' read -r bidea espero esana; do
  egoera=0
  printf -v bidea '%b' "$bidea"
  irteera=$(bide_araua sbuild "$bidea") || egoera=$?
  if [ "$egoera" -ne "$espero" ] || { [ -n "$esana" ] && [ "$irteera" = "${irteera#"the path '$bidea' holds $esana, "}" ]; } || { [ -z "$esana" ] && [ -n "$irteera" ]; }; then
    echo "FAIL: bide_araua sbuild '$bidea': status $egoera (not $espero), said '$irteera', not that it holds $esana"
    huts=1
  fi
done <<'TAULA'
/tmp/zerrenda-deb.aB3_x+y,z:w@v%u=t~s-r|1|
/srv/it's/project|0|a single quote
/srv/a $HOME b|0|a space
/srv/a$HOME|0|'$'
/srv/a`x`b|0|'`'
/srv/a\\b|0|'\'
/srv/a"b|0|'"'
/srv/a\tb|0|a tab
/srv/a\nb|0|a newline
TAULA

# The release, as its callers take it: ZERRENDA_BERTSIOA names the root
# that erroa.sh asks mmdebstrap for (a stand-in, first on PATH, that
# writes down its arguments: ... RELEASE DEST MIRROR), whichever release
# this machine runs, and the architectures the table's reader
# gives the package's row (mips64el is bookworm's, riscv64 trixie's).
mkdir -p "$lana/bin"
cat >"$lana/bin/mmdebstrap" <<'MMDEBSTRAP'
#!/bin/sh
printf '%s\n' "$@" >"$ZERRENDA_PROBA_ARGUMENTUAK"
while [ "$#" -gt 2 ]; do shift; done
: >"$1"
MMDEBSTRAP
chmod +x "$lana/bin/mmdebstrap"
for bertsioa in bookworm trixie; do
  if ! PATH=$lana/bin:$PATH ZERRENDA_BERTSIOA=$bertsioa ZERRENDA_PROBA_ARGUMENTUAK=$lana/argumentuak \
    ZERRENDA_DEBIAN_ISPILUA=http://ispilua.invalid/debian \
    bash "$hemen/../../.ci/errenkadak/deb/erroa.sh" buildd "$lana/erroa" >"$lana/erroa.out" 2>&1; then
    echo "FAIL: erroa.sh under ZERRENDA_BERTSIOA=$bertsioa failed:"
    cat "$lana/erroa.out"
    huts=1
  elif [ "$(grep -B 1 -xF "$lana/erroa" "$lana/argumentuak" | head -n 1)" != "$bertsioa" ]; then
    echo "FAIL: erroa.sh under ZERRENDA_BERTSIOA=$bertsioa asked mmdebstrap for:"
    cat "$lana/argumentuak"
    huts=1
  fi
done
# Where apt refuses the archive's Release file as past its date (the
# stand-in says what apt says, and fails), erroa.sh names that, the
# mirror and what to do, in its first line.
cat >"$lana/bin/mmdebstrap" <<'MMDEBSTRAP'
#!/bin/sh
echo "I: running apt-get update..."
echo "E: Release file for http://ispilua.invalid/debian/dists/trixie/InRelease is expired (invalid since 2d 3h 1min 5s). Updates for this repository will not be applied."
exit 1
MMDEBSTRAP
egoera=0
PATH=$lana/bin:$PATH ZERRENDA_BERTSIOA=trixie ZERRENDA_DEBIAN_ISPILUA=http://ispilua.invalid/debian \
  bash "$hemen/../../.ci/errenkadak/deb/erroa.sh" buildd "$lana/erroa" >"$lana/erroa.out" 2>&1 || egoera=$?
iraungia="FAIL: the archive http://ispilua.invalid/debian gives Debian trixie's Release file past its date, and apt refuses it (Release file for http://ispilua.invalid/debian/dists/trixie/InRelease is expired (invalid since 2d 3h 1min 5s). Updates for this repository will not be applied.): set ZERRENDA_DEBIAN_ISPILUA to a mirror whose copy is current; the end of $lana/erroa.log:"
if [ "$egoera" -ne 1 ] || [ "$(head -n 1 "$lana/erroa.out")" != "$iraungia" ]; then
  echo "FAIL: erroa.sh, apt refusing a Release file past its date: status $egoera, said:"
  cat "$lana/erroa.out"
  huts=1
fi
deb_arkuak() { ZERRENDA_BERTSIOA=$1 bash "$hemen/../../.ci/taula.sh" deb-arch | awk '{print $1}' | paste -sd' ' -; }
case " $(deb_arkuak bookworm) " in
  *" mips64el "*" s390x "*) ;;
  *) echo "FAIL: taula.sh deb-arch under ZERRENDA_BERTSIOA=bookworm: $(deb_arkuak bookworm)"; huts=1 ;;
esac
case " $(deb_arkuak trixie) " in
  *" mips64el "*) echo "FAIL: taula.sh deb-arch under ZERRENDA_BERTSIOA=trixie: $(deb_arkuak trixie)"; huts=1 ;;
  *" riscv64 "*) ;;
  *) echo "FAIL: taula.sh deb-arch under ZERRENDA_BERTSIOA=trixie: $(deb_arkuak trixie)"; huts=1 ;;
esac

[ "$huts" -eq 0 ] || exit 1
echo "lagungarriak.sh of the package row: probak_denak, probarik_ez and lehen_akatsa read the logs as they say, and bide_araua sbuild a path that is not plain; erroa.sh and taula.sh take ZERRENDA_BERTSIOA's release, and erroa.sh names a Release file apt refuses as past its date"
