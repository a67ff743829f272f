#!/usr/bin/env bash
# eraikuntza.sh SOURCE_DIR OUT_DIR FIXTURE: builds the Debian source and
# binary packages as Debian builds them, from the upstream tarball, in
# OUT_DIR (made anew):
#  - the upstream tarball, made by the dist target from SOURCE_DIR, is
#    copied as PACKAGE_UPSTREAM.orig.tar.gz and unpacked, its debian/ (the
#    tarball carries the one git tracks) replaced by SOURCE_DIR's, and
#    dpkg-buildpackage -us -uc makes the .dsc, the .debian.tar.xz, the
#    .debs and the .changes with the source, running the tests;
#  - that .dsc, unpacked by dpkg-source -x into a folder of another name
#    and depth, must give SOURCE_DIR's debian/, and builds again, with
#    nocheck (build option and profile: it never looks for GoogleTest),
#    another umask, time zone and TMPDIR; the two .deb files (and the
#    -dbgsym ones) must be bit for bit the same; diffoscope shows why
#    when they are not;
#  - the first build ran the project's tests and the second ran none;
#  - blhc finds every compile and link line of both logs built with
#    Debian's flags;
#  - the package holds the stripped program, which writes FIXTURE, the
#    compressed man page, the copyright and the Debian changelog;
#  - the program takes the C library from the system (an interpreter, and
#    libc.so.6 among its NEEDED) and has the C++ runtime linked in (no
#    libstdc++.so or libgcc_s.so), and hardening-check finds it a PIE with
#    stack protection, read-only relocations and immediate binding;
#  - Static-Built-Using names the source packages, with their versions, of
#    the C++ runtime's archives as the compiler finds them, Built-Using is
#    not used, and the -dbgsym package carries neither.
# The lintian, cost, stdbuf, cross and autopkgtest steps use what it
# leaves in OUT_DIR. dpkg-buildpackage writes into the parent of each
# tree, so everything stays under OUT_DIR. HOME and TMPDIR are the
# caller's.
set -euo pipefail
iturburua=$1
irteera=$2
lagina=$3
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
paketearen_datuak "$iturburua"

rm -rf "$irteera"
mkdir -p "$irteera"
irteera=$(realpath "$irteera")
lehena=$irteera/a/$paketea
bigarrena=$irteera/bb/ccc/dddd/zerrenda-bigarren-kopia
lehen_egunkaria=$irteera/a/eraikuntza.log
bigarren_egunkaria=$irteera/bb/ccc/dddd/eraikuntza.log
mkdir -p "$irteera/a" "$irteera/bb/ccc/dddd"

# The upstream tarball, as the dist target makes it from these sources.
goiko_bertsioa=${bertsioa%-*}
[ "$goiko_bertsioa" != "$bertsioa" ] || { echo "FAIL: version $bertsioa has no Debian revision"; exit 1; }
dist=$irteera/dist
if ! cmake -S "$iturburua" -B "$dist" -G Ninja -D BUILD_TESTING=OFF >"$dist.log" 2>&1 ||
  ! cmake --build "$dist" --target dist >>"$dist.log" 2>&1; then
  huts_egin "the dist target failed" "$dist.log"
fi
goiko_tarra=$(find "$dist" -maxdepth 1 -name '*.tar.gz')
goiko_karpeta=$(basename "$goiko_tarra" .tar.gz)
[ "${goiko_karpeta##*-}" = "$goiko_bertsioa" ] ||
  { echo "FAIL: the upstream tarball is '$goiko_tarra', not of version $goiko_bertsioa"; exit 1; }
jatorrizkoa=$irteera/a/${paketea}_$goiko_bertsioa.orig.tar.gz
cp "$goiko_tarra" "$jatorrizkoa"
echo "upstream tarball: $(basename "$goiko_tarra") as $(basename "$jatorrizkoa")"

# Unpacked, with the packaging of SOURCE_DIR as it stands (the files git
# knows of) in place of the tarball's debian/.
mkdir -p "$lehena"
tar -xzf "$jatorrizkoa" -C "$lehena" --strip-components=1
kopia=$irteera/kopia
"$hemen/../../iturburu_kopia.sh" "$iturburua" "$kopia" "$irteera"
rm -rf "$lehena/debian"
cp -a "$kopia/debian" "$lehena/debian"

# Nothing from the caller's environment steers the builds: no inherited
# build options or profiles, no make job server.
unset DEB_BUILD_OPTIONS DEB_BUILD_PROFILES MAKEFLAGS MFLAGS MAKELEVEL
lanak=$(nproc)

eraiki() {  # eraiki DIR LOG UMASK TZ PROFILES DPKG_BUILDPACKAGE_OPTIONS [BUILD_OPTION...]
  local karpeta=$1 egunkaria=$2 maskara=$3 ordua=$4 profilak=$5 aukerak=$6
  shift 6
  mkdir -p "$karpeta.tmp"
  # shellcheck disable=SC2086 # the options are words
  if ! (cd "$karpeta" && umask "$maskara" && TZ=$ordua TMPDIR=$karpeta.tmp \
    DEB_BUILD_PROFILES=$profilak DEB_BUILD_OPTIONS="parallel=$lanak $*" \
    dpkg-buildpackage -us -uc $aukerak >"$egunkaria" 2>&1); then
    huts_egin "dpkg-buildpackage in $karpeta" "$egunkaria"
  fi
}
# The source and binary packages, with the tests.
eraiki "$lehena" "$lehen_egunkaria" 022 UTC "" ""
dsc=$irteera/a/${paketea}_$bertsioa.dsc
aldaketak=$irteera/a/${paketea}_${bertsioa}_$arkitektura.changes
debian_tarra=$irteera/a/${paketea}_$bertsioa.debian.tar.xz
for fitxategia in "$dsc" "$debian_tarra" "$aldaketak"; do
  [ -f "$fitxategia" ] || { echo "FAIL: the first build made no $(basename "$fitxategia"):"; ls "$irteera/a"; exit 1; }
done
[ "$(sed -n 's/^Format: //p' "$dsc")" = "3.0 (quilt)" ] ||
  { echo "FAIL: $(basename "$dsc") is not of format 3.0 (quilt)"; cat "$dsc"; exit 1; }
# The .changes carries the source: the .dsc, the orig tarball and the
# .debian.tar.xz, and the binary packages.
[ "$(sed -n 's/^Architecture: //p' "$aldaketak")" = "source $arkitektura" ] ||
  { echo "FAIL: $(basename "$aldaketak") is not of the source and $arkitektura"; cat "$aldaketak"; exit 1; }
for fitxategia in "$dsc" "$jatorrizkoa" "$debian_tarra"; do
  grep -q " $(basename "$fitxategia")\$" "$aldaketak" ||
    { echo "FAIL: $(basename "$aldaketak") does not list $(basename "$fitxategia")"; cat "$aldaketak"; exit 1; }
done

# The source package as anyone gets it: dpkg-source -x of the .dsc, whose
# debian/ is the packaging's, not the one the upstream tarball holds.
if ! dpkg-source -x "$dsc" "$bigarrena" >"$irteera/bb/dpkg-source.log" 2>&1; then
  huts_egin "dpkg-source -x could not unpack $(basename "$dsc")" "$irteera/bb/dpkg-source.log"
fi
if ! diff -r "$kopia/debian" "$bigarrena/debian" >"$irteera/bb/debian.diff" 2>&1; then
  huts_egin "the debian/ that $(basename "$dsc") unpacks to is not the packaging's" "$irteera/bb/debian.diff"
fi
# Built from there again: the binary packages alone, with the nocheck
# profile, under which Build-Depends leaves GoogleTest out.
eraiki "$bigarrena" "$bigarren_egunkaria" 002 UTC-14 nocheck -b nocheck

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
  berdinak_dira "$irteera/a/$izena" "$irteera/bb/ccc/dddd/$izena" || berdinak=0
done
[ "$berdinak" -eq 1 ] || { echo "FAIL: the two builds differ"; exit 1; }
(cd "$irteera/a" && sha256sum "$deb_fitxategia" "$dbgsym_fitxategia")

# The package's contents.
edukia=$(dpkg-deb -c "$irteera/a/$deb_fitxategia")
for bidea in ./usr/bin/erakutsi_zerrenda ./usr/share/man/man1/erakutsi_zerrenda.1.gz \
  "./usr/share/doc/$paketea/copyright" "./usr/share/doc/$paketea/changelog.Debian.gz"; do
  grep -q " $bidea\$" <<<"$edukia" || { echo "FAIL: $bidea is not in $deb_fitxategia:"; echo "$edukia"; exit 1; }
done
if grep -q 'erakutsi_zerrenda\.1$' <<<"$edukia"; then
  echo "FAIL: the man page is not compressed"
  exit 1
fi
ireki=$irteera/ireki
dpkg-deb -x "$irteera/a/$deb_fitxategia" "$ireki"
programa=$ireki/usr/bin/erakutsi_zerrenda
"$hemen/../../../test/egiaztapenak/biluztua.sh" "$programa"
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
  iturri=$(artxiboaren_iturria g++ "$artxiboa")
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
