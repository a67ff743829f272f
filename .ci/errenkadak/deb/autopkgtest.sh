#!/usr/bin/env bash
# autopkgtest.sh SOURCE_DIR OUT_DIR ROOT: runs the package's autopkgtest
# checks (debian/tests) on the .deb that buildd.sh built, installed in the
# throwaway root from erroa.sh: ROOT.tar through autopkgtest's unshare
# runner (no privilege needed), or the folder ROOT through its chroot
# runner (as root). The package is never installed on this machine. HOME
# and TMPDIR are the caller's.
set -euo pipefail
iturburua=$1
irteera=$(realpath "$2")
erroa=$3
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
paketearen_datuak "$iturburua"
natiboaren_deba "$irteera"

karpeta=$irteera/autopkgtest
rm -rf "$karpeta"
mkdir -p "$karpeta"
aurretik=$(dpkg-query -W -f='${Status}' "$paketea" 2>/dev/null || true)

if [ -f "$erroa.tar" ]; then
  # The runner unpacks the tarball into a folder of its own under TMPDIR
  # and removes it at the end.
  exekutatzailea=(unshare --tarball "$erroa.tar" --prefix "$TMPDIR/autopkgtest-erroa.")
elif [ -d "$erroa" ]; then
  # The chroot runner hands TMPDIR on to the commands it runs in the root,
  # so the same path is made there.
  mkdir -p "$erroa$TMPDIR"
  exekutatzailea=(chroot "$erroa")
  # Where root is root only in a user namespace (this row run inside
  # another root made by mmdebstrap's unshare mode), no device node can be
  # made, and the root's /dev is left without them. The devices the tests
  # use are then bound in from this machine for the run, and unbound after.
  lotuak=()
  askatu() {
    local lotua
    for lotua in "${lotuak[@]}"; do umount "$lotua" || true; done
  }
  trap askatu EXIT
  for gailua in null zero full random urandom tty; do
    if [ ! -c "$erroa/dev/$gailua" ]; then
      rm -f "$erroa/dev/$gailua"
      : >"$erroa/dev/$gailua"
      mount --bind "/dev/$gailua" "$erroa/dev/$gailua"
      lotuak+=("$erroa/dev/$gailua")
    fi
  done
else
  echo "FAIL: no root at $erroa(.tar): erroa.sh did not make it"
  exit 1
fi

# autopkgtest takes debian/tests and test/data from the source package as
# iturria.sh unpacked it; it copies that into the root. With a
# debian/files listing the package (as a build leaves it), the copy is a
# built tree: used as it stands (no test needs a build), so the root needs
# no dpkg-source.
cp -a "$irteera/iturria/$paketea" "$karpeta/iturburua"
echo "$(basename "$deb_fitxategia") $(dpkg-deb -f "$deb_fitxategia" Section) $(dpkg-deb -f "$deb_fitxategia" Priority)" \
  >"$karpeta/iturburua/debian/files"
egunkaria=$karpeta/autopkgtest.log
egoera=0
autopkgtest --output-dir "$karpeta/emaitza" "$deb_fitxategia" "$karpeta/iturburua/" \
  -- "${exekutatzailea[@]}" >"$egunkaria" 2>&1 || egoera=$?
laburpena=$karpeta/emaitza/summary
if [ "$egoera" -ne 0 ] || [ ! -f "$laburpena" ]; then
  huts_egin "autopkgtest ended with status $egoera" "$egunkaria"
fi
cat "$laburpena"
mapfile -t probak < <(awk '/^Tests:/ {for (i = 2; i <= NF; i++) print $i}' "$iturburua/debian/tests/control")
[ "${#probak[@]}" -gt 0 ] || { echo "FAIL: no tests in debian/tests/control"; exit 1; }
for proba in "${probak[@]}"; do
  grep -Eq "^$proba +PASS\$" "$laburpena" || huts_egin "$proba did not pass" "$egunkaria"
done
for proba in "$karpeta"/emaitza/*-stdout; do
  sed 's/^/  /' "$proba"
done

# The root held the package, this machine does not.
if [ -d "$erroa" ]; then
  [ "$(dpkg-query --admindir="$erroa/var/lib/dpkg" -W -f='${Version}' "$paketea")" = "$bertsioa" ] ||
    { echo "FAIL: the root does not hold $paketea $bertsioa"; exit 1; }
fi
geroztik=$(dpkg-query -W -f='${Status}' "$paketea" 2>/dev/null || true)
if [ "$geroztik" != "$aurretik" ]; then
  echo "FAIL: the package's state on this machine changed: '$aurretik' -> '$geroztik'"
  exit 1
fi
echo "autopkgtest: every test passed in a throwaway Debian root (${exekutatzailea[0]} runner)"
