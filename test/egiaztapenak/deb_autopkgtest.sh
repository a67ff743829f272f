#!/usr/bin/env bash
# deb_autopkgtest.sh SOURCE_DIR OUT_DIR: runs the package's autopkgtest
# checks (debian/tests) on the .deb from deb_eraikuntza.sh, installed in a
# throwaway root: a minimal Debian 12 made with debootstrap in a temporary
# folder of the build tree, used through autopkgtest's chroot runner and
# deleted afterwards. The package is never installed on this machine.
set -euo pipefail
iturburua=$1
irteera=$(realpath "$2")
hemen=$(dirname "$(realpath "$0")")
deb=$irteera/a/erakutsi-zerrenda_1.0.0_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "FAIL: no $deb: deb_eraikuntza did not build it"; exit 1; }

aldi_baterako=$(mktemp -d "$irteera/autopkgtest.XXXXXX")
erroa=$aldi_baterako/erroa
garbitu() {
  # The chroot runner mounts nothing; should anything be mounted in the
  # root all the same, leave it rather than delete through it.
  if awk -v r="$erroa" '$2 == r || index($2, r "/") == 1 {m = 1} END {exit !m}' /proc/self/mounts; then
    echo "FAIL: something is still mounted in $erroa; left in place"
    exit 1
  fi
  rm -rf --one-file-system "$aldi_baterako"
}
trap garbitu EXIT
# A CTest time-out ends the script with SIGTERM: the root goes all the same.
trap 'exit 143' TERM INT
koti=$aldi_baterako/koti  # autopkgtest's HOME, in the temporary folder
export HOME=$koti TMPDIR=$aldi_baterako/tmp
mkdir -p "$koti" "$TMPDIR"

aurretik=$(dpkg-query -W -f='${Status}' erakutsi-zerrenda 2>/dev/null || true)

# The archive this machine's apt uses, which is known to be reachable.
ispilua=${ZERRENDA_DEBIAN_ISPILUA:-$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)}
[ -n "$ispilua" ] || ispilua=$(awk '/^deb / {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
ispilua=${ispilua:-http://deb.debian.org/debian}
if ! debootstrap --variant=minbase bookworm "$erroa" "$ispilua" >"$aldi_baterako/debootstrap.log" 2>&1; then
  echo "FAIL: debootstrap could not make the root; the end of its log:"
  tail -n 30 "$aldi_baterako/debootstrap.log"
  exit 1
fi
# autopkgtest's temporary files stay in our folder; its runner hands TMPDIR
# on to the commands it runs in the root, so the same path is made there.
mkdir -p "$erroa$TMPDIR"

# autopkgtest takes debian/tests and test/data from a clean copy of the
# sources; it copies that into the root.
"$hemen/iturburu_kopia.sh" "$iturburua" "$aldi_baterako/iturburua" "$irteera"
egoera=0
autopkgtest --output-dir "$aldi_baterako/emaitza" "$deb" "$aldi_baterako/iturburua/" \
  -- chroot "$erroa" >"$aldi_baterako/autopkgtest.log" 2>&1 || egoera=$?
laburpena=$aldi_baterako/emaitza/summary
if [ "$egoera" -ne 0 ] || [ ! -f "$laburpena" ]; then
  echo "FAIL: autopkgtest ended with status $egoera; the end of its log:"
  tail -n 60 "$aldi_baterako/autopkgtest.log"
  exit 1
fi
cat "$laburpena"
mapfile -t probak < <(awk '/^Tests:/ {for (i = 2; i <= NF; i++) print $i}' "$iturburua/debian/tests/control")
[ "${#probak[@]}" -gt 0 ] || { echo "FAIL: no tests in debian/tests/control"; exit 1; }
for proba in "${probak[@]}"; do
  grep -Eq "^$proba +PASS\$" "$laburpena" || { echo "FAIL: $proba did not pass"; exit 1; }
done
for proba in "$aldi_baterako"/emaitza/*-stdout; do
  sed 's/^/  /' "$proba"
done

# The root held the package, this machine does not.
[ "$(dpkg-query --admindir="$erroa/var/lib/dpkg" -W -f='${Version}' erakutsi-zerrenda)" = 1.0.0 ]
geroztik=$(dpkg-query -W -f='${Status}' erakutsi-zerrenda 2>/dev/null || true)
if [ "$geroztik" != "$aurretik" ]; then
  echo "FAIL: the package's state on this machine changed: '$aurretik' -> '$geroztik'"
  exit 1
fi
echo "autopkgtest: every test passed in a throwaway Debian 12 root"
