#!/usr/bin/env bash
# deb_eraikuntza.sh SOURCE_DIR OUT_DIR FIXTURE: builds the Debian package
# twice with dpkg-buildpackage, from two copies of the sources in folders of
# different names and depths under OUT_DIR, and checks that
#  - the two .deb files (and the -dbgsym ones) are bit for bit the same,
#    although the first build runs the tests and the second, with nocheck,
#    does not, and the two differ in umask, time zone and TMPDIR; diffoscope shows
#    why when they are not;
#  - the first build ran the project's tests and the second ran none;
#  - the package holds the stripped static program, which writes FIXTURE,
#    the compressed man page, the copyright and the changelog, and names in
#    Built-Using the sources of the C library and the compiler runtime
#    linked into it.
# OUT_DIR is made anew; the lintian and autopkgtest checks use what it
# leaves there. dpkg-buildpackage writes into the parent of each copy, so
# everything stays under OUT_DIR.
set -euo pipefail
iturburua=$1
irteera=$2
lagina=$3
hemen=$(dirname "$(realpath "$0")")

rm -rf "$irteera"
mkdir -p "$irteera/koti"
irteera=$(realpath "$irteera")
lehena=$irteera/a/erakutsi-zerrenda
bigarrena=$irteera/bb/ccc/dddd/zerrenda-bigarren-kopia
"$hemen/iturburu_kopia.sh" "$iturburua" "$lehena" "$irteera"
"$hemen/iturburu_kopia.sh" "$iturburua" "$bigarrena" "$irteera"

# Nothing from the caller's environment steers the builds: no inherited
# build options or profiles, no make job server, HOME in the build tree.
export HOME=$irteera/koti
unset DEB_BUILD_OPTIONS DEB_BUILD_PROFILES MAKEFLAGS MFLAGS MAKELEVEL
lanak=$(nproc)

eraiki() {  # eraiki DIR LOG UMASK TZ [BUILD_OPTION...]
  local karpeta=$1 egunkaria=$2 maskara=$3 ordua=$4
  shift 4
  mkdir -p "$karpeta.tmp"
  if ! (cd "$karpeta" && umask "$maskara" && TZ=$ordua TMPDIR=$karpeta.tmp \
    DEB_BUILD_OPTIONS="parallel=$lanak $*" dpkg-buildpackage -us -uc -b >"$egunkaria" 2>&1); then
    echo "FAIL: dpkg-buildpackage in $karpeta; the end of $egunkaria:"
    tail -n 60 "$egunkaria"
    exit 1
  fi
}
eraiki "$lehena" "$irteera/a/eraikuntza.log" 022 UTC
eraiki "$bigarrena" "$irteera/bb/ccc/dddd/eraikuntza.log" 002 UTC-14 nocheck

# The first build ran the project's tests, all passing; the second none.
if ! grep -q '^100% tests passed, 0 tests failed out of [1-9]' "$irteera/a/eraikuntza.log"; then
  echo "FAIL: the first build did not run the tests (dh_auto_test)"
  exit 1
fi
if grep -q 'tests passed\|Running tests' "$irteera/bb/ccc/dddd/eraikuntza.log"; then
  echo "FAIL: the nocheck build ran the tests"
  exit 1
fi

arkitektura=$(dpkg --print-architecture)
deb=erakutsi-zerrenda_1.0.0_${arkitektura}.deb
dbgsym=erakutsi-zerrenda-dbgsym_1.0.0_${arkitektura}.deb
for f in "$deb" "$dbgsym" "erakutsi-zerrenda_1.0.0_${arkitektura}.changes"; do
  [ -f "$irteera/a/$f" ] || { echo "FAIL: the first build made no $f:"; ls "$irteera/a"; exit 1; }
done

berdinak=1
for f in "$deb" "$dbgsym"; do
  if ! cmp "$irteera/a/$f" "$irteera/bb/ccc/dddd/$f"; then
    berdinak=0
    if command -v diffoscope >/dev/null 2>&1; then
      diffoscope --text - "$irteera/a/$f" "$irteera/bb/ccc/dddd/$f" | head -n 200 || true
    else
      echo "diffoscope is not installed: it would show where the two differ"
    fi
  fi
done
[ "$berdinak" -eq 1 ] || { echo "FAIL: the two builds differ"; exit 1; }
(cd "$irteera/a" && sha256sum "$deb" "$dbgsym")

# The package's contents.
edukia=$(dpkg-deb -c "$irteera/a/$deb")
for bidea in ./usr/bin/erakutsi_zerrenda ./usr/share/man/man1/erakutsi_zerrenda.1.gz \
  ./usr/share/doc/erakutsi-zerrenda/copyright ./usr/share/doc/erakutsi-zerrenda/changelog.gz; do
  grep -q " $bidea\$" <<<"$edukia" || { echo "FAIL: $bidea is not in $deb:"; echo "$edukia"; exit 1; }
done
if grep -q 'erakutsi_zerrenda\.1$' <<<"$edukia"; then
  echo "FAIL: the man page is not compressed"
  exit 1
fi
ireki=$irteera/ireki
dpkg-deb -x "$irteera/a/$deb" "$ireki"
programa=$ireki/usr/bin/erakutsi_zerrenda
atalak=$(readelf -S -W "$programa")
if grep -q '\.symtab\|\.debug_' <<<"$atalak"; then
  echo "FAIL: the packaged program is not stripped"
  exit 1
fi
if readelf -l -W "$programa" | grep -q INTERP || readelf -d "$programa" | grep -q NEEDED; then
  echo "FAIL: the packaged program is not static"
  exit 1
fi
"$programa" | cmp - "$lagina"
gzip -t "$ireki/usr/share/man/man1/erakutsi_zerrenda.1.gz"

# Built-Using: the source package and version of each static archive the
# compiler links in.
built_using=$(dpkg-deb -f "$irteera/a/$deb" Built-Using)
for artxiboa in libc.a libstdc++.a libgcc.a; do
  paketea=$(dpkg-query -S "$(realpath "$(g++ -print-file-name=$artxiboa)")" | cut -d: -f1)
  iturri=$(dpkg-query -W -f='${source:Package} (= ${source:Version})' "$paketea")
  case ", $built_using," in
    *", $iturri,"*) ;;
    *) echo "FAIL: Built-Using '$built_using' does not name $iturri, whence $artxiboa"; exit 1 ;;
  esac
done
for eremua in Package:erakutsi-zerrenda Section:utils Version:1.0.0; do
  [ "$(dpkg-deb -f "$irteera/a/$deb" "${eremua%%:*}")" = "${eremua#*:}" ] ||
    { echo "FAIL: ${eremua%%:*} is not ${eremua#*:}"; exit 1; }
done
echo "$deb: the same from both builds; Built-Using: $built_using"
