#!/usr/bin/env bash
# eraikuntza.sh SOURCE_DIR OUT_DIR FIXTURE: builds the Debian package twice
# with dpkg-buildpackage, from two copies of the sources in folders of
# different names and depths under OUT_DIR (made anew), and checks that
#  - the two .deb files (and the -dbgsym ones) are bit for bit the same,
#    although the first build runs the tests and the second, with nocheck
#    (build option and profile), does not and never looks for GoogleTest, and the two differ in umask, time zone and TMPDIR; diffoscope
#    shows why when they are not;
#  - the first build ran the project's tests and the second ran none;
#  - blhc finds every compile and link line of both logs built with
#    Debian's flags;
#  - the package holds the stripped program, which writes FIXTURE, the
#    compressed man page, the copyright and the changelog;
#  - the program takes the C library from the system (an interpreter, and
#    libc.so.6 among its NEEDED) and has the C++ runtime linked in (no
#    libstdc++.so or libgcc_s.so), and hardening-check finds it a PIE with
#    stack protection, read-only relocations and immediate binding;
#  - Static-Built-Using names the source packages, with their versions, of
#    the C++ runtime's archives as the compiler finds them, Built-Using is
#    not used, and the -dbgsym package carries neither.
# The lintian, cost, stdbuf and autopkgtest steps use what it leaves in
# OUT_DIR. dpkg-buildpackage writes into the parent of each copy, so
# everything stays under OUT_DIR. HOME and TMPDIR are the caller's.
set -euo pipefail
iturburua=$1
irteera=$2
lagina=$3
hemen=$(dirname "$(realpath "$0")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
paketearen_datuak "$iturburua"

rm -rf "$irteera"
mkdir -p "$irteera"
irteera=$(realpath "$irteera")
lehena=$irteera/a/$paketea
bigarrena=$irteera/bb/ccc/dddd/zerrenda-bigarren-kopia
"$hemen/../../iturburu_kopia.sh" "$iturburua" "$lehena" "$irteera"
"$hemen/../../iturburu_kopia.sh" "$iturburua" "$bigarrena" "$irteera"
lehen_egunkaria=$irteera/a/eraikuntza.log
bigarren_egunkaria=$irteera/bb/ccc/dddd/eraikuntza.log

# Nothing from the caller's environment steers the builds: no inherited
# build options or profiles, no make job server.
unset DEB_BUILD_OPTIONS DEB_BUILD_PROFILES MAKEFLAGS MFLAGS MAKELEVEL
lanak=$(nproc)

eraiki() {  # eraiki DIR LOG UMASK TZ PROFILES [BUILD_OPTION...]
  local karpeta=$1 egunkaria=$2 maskara=$3 ordua=$4 profilak=$5
  shift 5
  mkdir -p "$karpeta.tmp"
  if ! (cd "$karpeta" && umask "$maskara" && TZ=$ordua TMPDIR=$karpeta.tmp \
    DEB_BUILD_PROFILES=$profilak DEB_BUILD_OPTIONS="parallel=$lanak $*" \
    dpkg-buildpackage -us -uc -b >"$egunkaria" 2>&1); then
    huts_egin "dpkg-buildpackage in $karpeta" "$egunkaria"
  fi
}
# The second build also takes the nocheck profile, under which
# Build-Depends leaves GoogleTest out.
eraiki "$lehena" "$lehen_egunkaria" 022 UTC ""
eraiki "$bigarrena" "$bigarren_egunkaria" 002 UTC-14 nocheck nocheck

# The first build ran the project's tests, all passing; the second none.
if ! grep -q '^100% tests passed, 0 tests failed out of [1-9]' "$lehen_egunkaria"; then
  huts_egin "the first build did not run the tests (dh_auto_test)" "$lehen_egunkaria"
fi
if grep -q 'tests passed\|Running tests' "$bigarren_egunkaria"; then
  huts_egin "the nocheck build ran the tests" "$bigarren_egunkaria"
fi
if grep -qi 'gtest\|gmock' "$bigarren_egunkaria"; then
  huts_egin "the nocheck build looked for GoogleTest" "$bigarren_egunkaria"
fi

# Every compiler and linker line in the logs carries Debian's flags.
for egunkaria in "$lehen_egunkaria" "$bigarren_egunkaria"; do
  if ! blhc "$egunkaria" >"$egunkaria.blhc" 2>&1 || [ -s "$egunkaria.blhc" ]; then
    huts_egin "blhc finds lines built without Debian's flags in $egunkaria" "$egunkaria.blhc"
  fi
done

deb_fitxategia=${paketea}_${bertsioa}_$arkitektura.deb
dbgsym_fitxategia=${paketea}-dbgsym_${bertsioa}_$arkitektura.deb
for izena in "$deb_fitxategia" "$dbgsym_fitxategia" "${paketea}_${bertsioa}_$arkitektura.changes"; do
  [ -f "$irteera/a/$izena" ] || { echo "FAIL: the first build made no $izena:"; ls "$irteera/a"; exit 1; }
done

berdinak=1
for izena in "$deb_fitxategia" "$dbgsym_fitxategia"; do
  if ! cmp "$irteera/a/$izena" "$irteera/bb/ccc/dddd/$izena"; then
    berdinak=0
    if command -v diffoscope >/dev/null 2>&1; then
      diffoscope --text - "$irteera/a/$izena" "$irteera/bb/ccc/dddd/$izena" | head -n 200 || true
    else
      echo "diffoscope is not installed: it would show where the two differ"
    fi
  fi
done
[ "$berdinak" -eq 1 ] || { echo "FAIL: the two builds differ"; exit 1; }
(cd "$irteera/a" && sha256sum "$deb_fitxategia" "$dbgsym_fitxategia")

# The package's contents.
edukia=$(dpkg-deb -c "$irteera/a/$deb_fitxategia")
for bidea in ./usr/bin/erakutsi_zerrenda ./usr/share/man/man1/erakutsi_zerrenda.1.gz \
  "./usr/share/doc/$paketea/copyright" "./usr/share/doc/$paketea/changelog.gz"; do
  grep -q " $bidea\$" <<<"$edukia" || { echo "FAIL: $bidea is not in $deb_fitxategia:"; echo "$edukia"; exit 1; }
done
if grep -q 'erakutsi_zerrenda\.1$' <<<"$edukia"; then
  echo "FAIL: the man page is not compressed"
  exit 1
fi
ireki=$irteera/ireki
dpkg-deb -x "$irteera/a/$deb_fitxategia" "$ireki"
programa=$ireki/usr/bin/erakutsi_zerrenda
if readelf -S -W "$programa" | grep -q '\.symtab\|\.debug_'; then
  echo "FAIL: the packaged program is not stripped"
  exit 1
fi
"$programa" | cmp - "$lagina"
gzip -t "$ireki/usr/share/man/man1/erakutsi_zerrenda.1.gz"

# The linkage: the C library from the system, the C++ runtime inside.
interpretea=$(readelf -l -W "$programa" | sed -n 's/.*Requesting program interpreter: \(.*\)]$/\1/p')
beharrak=$(readelf -d -W "$programa" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' | paste -sd' ')
[ -n "$interpretea" ] || { echo "FAIL: the packaged program has no interpreter: it is static"; exit 1; }
case " $beharrak " in
  *" libc.so.6 "*) ;;
  *) echo "FAIL: the packaged program does not need libc.so.6 (NEEDED: $beharrak)"; exit 1 ;;
esac
case " $beharrak " in
  *" libstdc++.so"* | *" libgcc_s.so"*)
    echo "FAIL: the packaged program loads the C++ runtime (NEEDED: $beharrak)"
    exit 1
    ;;
esac
echo "interpreter: $interpretea; NEEDED: $beharrak"

gogortzea=$irteera/hardening-check.txt
hardening-check "$programa" >"$gogortzea" 2>&1 || true
for lerroa in "Position Independent Executable: yes" "Stack protected: yes" \
  "Read-only relocations: yes" "Immediate binding: yes"; do
  grep -qF " $lerroa" "$gogortzea" || huts_egin "hardening-check does not say '$lerroa'" "$gogortzea"
done
sed "s|$ireki||" "$gogortzea"

# Static-Built-Using: the source package and version of each archive of the
# C++ runtime that the compiler links in.
estatiko_eremua=$(dpkg-deb -f "$irteera/a/$deb_fitxategia" Static-Built-Using)
for artxiboa in libstdc++.a libgcc.a libgcc_eh.a; do
  fitxategia=$(realpath "$(g++ -print-file-name="$artxiboa")")
  iturri=$(dpkg-query -W -f='${source:Package} (= ${source:Version})' \
    "$(dpkg-query -S "$fitxategia" | cut -d: -f1)")
  case ", $estatiko_eremua," in
    *", $iturri,"*) ;;
    *) echo "FAIL: Static-Built-Using '$estatiko_eremua' does not name $iturri, whence $artxiboa"; exit 1 ;;
  esac
done
if [ -n "$(dpkg-deb -f "$irteera/a/$deb_fitxategia" Built-Using)" ]; then
  echo "FAIL: Built-Using is set, and no licence asks for it"
  exit 1
fi
for eremua in Static-Built-Using Built-Using; do
  if [ -n "$(dpkg-deb -f "$irteera/a/$dbgsym_fitxategia" "$eremua")" ]; then
    echo "FAIL: $dbgsym_fitxategia carries $eremua, and links nothing"
    exit 1
  fi
done
case ", $(dpkg-deb -f "$irteera/a/$deb_fitxategia" Depends)," in
  *", libc6 "*) ;;
  *) echo "FAIL: $deb_fitxategia does not depend on libc6"; exit 1 ;;
esac
for eremua in Package:"$paketea" Section:utils Version:"$bertsioa" Multi-Arch:foreign; do
  [ "$(dpkg-deb -f "$irteera/a/$deb_fitxategia" "${eremua%%:*}")" = "${eremua#*:}" ] ||
    { echo "FAIL: ${eremua%%:*} is not ${eremua#*:}"; exit 1; }
done
echo "$deb_fitxategia: the same from both builds; Static-Built-Using: $estatiko_eremua"
