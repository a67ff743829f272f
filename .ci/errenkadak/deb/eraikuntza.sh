#!/usr/bin/env bash
# eraikuntza.sh SOURCE_DIR OUT_DIR FIXTURE: the checks of the two builds
# for this machine's architecture that buildd.sh made in a clean root from
# the .dsc: OUT_DIR/natiboa with the tests and OUT_DIR/nocheck without.
#  - the first ran the tests and passed them all, none left out, as CTest's
#    summary in its log says, and the second ran none;
#  - the nocheck build's root held no GoogleTest (its .buildinfo), so it
#    never looks for it, and it gives the same .deb and -dbgsym, bit for
#    bit: the tests change nothing of what is shipped;
#  - blhc finds every compile and link line of both logs built with
#    Debian's flags;
#  - the packaged program writes FIXTURE, and its man page is whole;
#  - the program takes the C library from the system (an interpreter, and
#    libc.so.6 among its NEEDED) and has the C++ runtime linked in (no
#    libstdc++.so or libgcc_s.so: cxx_runtime_lotura.sh, which the tests
#    run too), and hardening-check finds it built with stack protection;
#  - Static-Built-Using names the source packages, with their versions, of
#    the C++ runtime's archives as the build's root held them, Built-Using
#    is not used, and the -dbgsym package carries neither (but for Debian
#    12's debhelper, which copies Static-Built-Using there).
# The package is unpacked in OUT_DIR/ireki for the steps after.
set -euo pipefail
iturburua=$1
irteera=$(realpath "$2")
lagina=$3
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
paketearen_datuak "$iturburua"
lehena=$irteera/natiboa
bigarrena=$irteera/nocheck
lehen_egunkaria=$lehena/buildd.log
bigarren_egunkaria=$bigarrena/buildd.log
deb_fitxategia=${paketea}_${bertsioa}_$arkitektura.deb
dbgsym_fitxategia=${paketea}-dbgsym_${bertsioa}_$arkitektura.deb
buildinfo=${paketea}_${bertsioa}_$arkitektura.buildinfo
for karpeta in "$lehena" "$bigarrena"; do
  for izena in "$deb_fitxategia" "$dbgsym_fitxategia" "$buildinfo"; do
    [ -f "$karpeta/$izena" ] || { echo "FAIL: $karpeta has no $izena:"; ls "$karpeta"; exit 1; }
  done
done

# The tests: every one run in the first build, as CTest's own summary in
# its log says, none left out (CTest lists a test it skipped, or one that
# is disabled, under "The following tests did not run"); none in the second.
probak_denak "$lehen_egunkaria" "the build with the tests"
probarik_ez "$bigarren_egunkaria" "the nocheck build"
if sed -n '/^Installed-Build-Depends:/,/^[^ ]/p' "$bigarrena/$buildinfo" | grep -E '^ (libgtest-dev|libgmock-dev|googletest) '; then
  echo "FAIL: the nocheck build's root held GoogleTest, above"
  exit 1
fi
berdinak=1
for izena in "$deb_fitxategia" "$dbgsym_fitxategia"; do
  berdinak_dira "$lehena/$izena" "$bigarrena/$izena" || berdinak=0
done
[ "$berdinak" -eq 1 ] || { echo "FAIL: the builds with and without the tests differ"; exit 1; }
echo "nocheck: in a root without GoogleTest; the same .deb and -dbgsym as with the tests:"
(cd "$lehena" && sha256sum "$deb_fitxategia" "$dbgsym_fitxategia")

# Every compiler and linker line in the logs carries Debian's flags.
for egunkaria in "$lehen_egunkaria" "$bigarren_egunkaria"; do
  if ! blhc "$egunkaria" >"$egunkaria.blhc" 2>&1 || [ -s "$egunkaria.blhc" ]; then
    huts_egin "blhc finds lines built without Debian's flags in $egunkaria" "$egunkaria.blhc"
  fi
done

# What lintian makes fatal on this same .deb is not checked again here
# (sbuild runs it after the build with the tests, and fails the build on
# any tag of error, warning, information or pedantry: sbuild.conf; the
# test sbuild_konf shows it failing on each): a program left unstripped
# (unstripped-binary-or-object), a man page not compressed
# (uncompressed-manual-page) or missing (no-manual-page), no copyright
# file (no-copyright-file) nor changelog (no-changelog), and a program
# that is no PIE or lacks read-only relocations or immediate binding
# (hardening-no-pie, hardening-no-relro, hardening-no-bindnow).
ireki=$irteera/ireki
rm -rf "$ireki"
dpkg-deb -x "$lehena/$deb_fitxategia" "$ireki"
programa=$ireki/usr/bin/erakutsi_zerrenda
"$programa" | cmp - "$lagina"
gzip -t "$ireki/usr/share/man/man1/erakutsi_zerrenda.1.gz"

# The linkage: the C library from the system, the C++ runtime inside.
interpretea=$(readelf -l -W "$programa" | sed -n 's/.*Requesting program interpreter: \(.*\)]$/\1/p')
[ -n "$interpretea" ] || { echo "FAIL: the packaged program has no interpreter: it is static"; exit 1; }
echo "interpreter: $interpretea"
"$hemen/../../../test/egiaztapenak/cxx_runtime_lotura.sh" readelf "$programa"

gogortzea=$irteera/hardening-check.txt
hardening-check "$programa" >"$gogortzea" 2>&1 || true
# Stack protection, which no lintian tag checks.
grep -qF " Stack protected: yes" "$gogortzea" || huts_egin "hardening-check does not say 'Stack protected: yes'" "$gogortzea"
# Its account, without the unpacked folder's path (a text, not a pattern).
gogortze_testua=$(<"$gogortzea")
echo "${gogortze_testua//"$ireki"/}"

# Static-Built-Using: the source package and version of each archive of the
# C++ runtime that the build's root held.
estatiko_eremua=$(dpkg-deb -f "$lehena/$deb_fitxategia" Static-Built-Using)
espero=$(static_built_using "$lehena/$buildinfo" | paste -sd, | sed 's/,/, /g')
if [ -z "$espero" ] || [ "$estatiko_eremua" != "$espero" ]; then
  echo "FAIL: Static-Built-Using is '$estatiko_eremua', not '$espero' as the build's root held them"
  exit 1
fi
if [ -n "$(dpkg-deb -f "$lehena/$deb_fitxategia" Built-Using)" ]; then
  echo "FAIL: Built-Using is set, and no licence asks for it"
  exit 1
fi
# The -dbgsym package links nothing. Debian 12's debhelper (13.11) copies
# Static-Built-Using into it from the package's stanza, which later
# debhelpers leave out there; this allowance goes with Debian 12.
dh_bertsioa=$(sed -n 's/^ debhelper (= \([^)]*\)).*/\1/p' "$lehena/$buildinfo")
dbgsym_estatikoa=$(dpkg-deb -f "$lehena/$dbgsym_fitxategia" Static-Built-Using)
if [ -n "$dbgsym_estatikoa" ]; then
  if ! dpkg --compare-versions "$dh_bertsioa" lt 13.12~ || [ "$dbgsym_estatikoa" != "$estatiko_eremua" ]; then
    echo "FAIL: $dbgsym_fitxategia carries Static-Built-Using '$dbgsym_estatikoa' (debhelper $dh_bertsioa)"
    exit 1
  fi
  echo "$dbgsym_fitxategia: Static-Built-Using copied from the package, as debhelper $dh_bertsioa does"
fi
[ -z "$(dpkg-deb -f "$lehena/$dbgsym_fitxategia" Built-Using)" ] ||
  { echo "FAIL: $dbgsym_fitxategia carries Built-Using, and links nothing"; exit 1; }
case ", $(dpkg-deb -f "$lehena/$deb_fitxategia" Depends)," in
  *", libc6 "*) ;;
  *) echo "FAIL: $deb_fitxategia does not depend on libc6"; exit 1 ;;
esac
for eremua in Package:"$paketea" Section:utils Version:"$bertsioa" Multi-Arch:foreign; do
  [ "$(dpkg-deb -f "$lehena/$deb_fitxategia" "${eremua%%:*}")" = "${eremua#*:}" ] ||
    { echo "FAIL: ${eremua%%:*} is not ${eremua#*:}"; exit 1; }
done
echo "$deb_fitxategia: Static-Built-Using: $estatiko_eremua"
