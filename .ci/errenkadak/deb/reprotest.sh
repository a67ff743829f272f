#!/usr/bin/env bash
# reprotest.sh SOURCE_DIR OUT_DIR: Debian's reprotest over the .dsc that
# eraikuntza.sh left in OUT_DIR, unpacked by dpkg-source -x, built without
# the tests (nocheck): a control build and one that varies, at once, the
# environment, the build path, the kernel's name (setarch --uname-2.6),
# ASLR, the number of CPUs, the time (faketime), the order of directory
# entries (disorderfs), the host and domain names, HOME, the locale, PATH,
# the time zone and the umask. The .deb files must be the same, bit for
# bit (reprotest runs diffoscope when they are not). Left out, each with
# its reason printed:
#  - user_group: it runs the build as another user, through sudo, with
#    accounts made for it; the row makes no account on the machine;
#  - fileordering where there is no /dev/fuse for disorderfs;
#  - domain_host where this user may not make a user namespace
#    (unshare -r --uts): in a chroot, say.
# Nothing stays mounted: a disorderfs mount left in OUT_DIR fails the step.
# HOME and TMPDIR are the caller's.
set -euo pipefail
iturburua=$1
irteera=$(realpath "$2")
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
paketearen_datuak "$iturburua"
dsc_fitxategia "$irteera"
for tresna in reprotest faketime disorderfs setarch taskset; do
  command -v "$tresna" >/dev/null 2>&1 || { echo "SKIP: $tresna is not installed"; exit 77; }
done
karpeta=$irteera/reprotest
rm -rf "$karpeta"
mkdir -p "$karpeta/tmp"
zuhaitza=$karpeta/$paketea
dpkg-source -x "$dsc" "$zuhaitza" >"$karpeta/dpkg-source.log" 2>&1 ||
  huts_egin "dpkg-source -x of $(basename "$dsc")" "$karpeta/dpkg-source.log"

aldaerak=(-user_group)
echo "not varied: user_group (needs sudo and accounts made on the machine for the build)"
# File order is varied through disorderfs, a FUSE file system, which this
# user may not be able to mount (no /dev/fuse, or one it may not open): a
# try tells.
disorderfs_aukera() {
  local proba=$karpeta/disorderfs-proba
  mkdir -p "$proba/a" "$proba/b"
  disorderfs "$proba/a" "$proba/b" >"$karpeta/disorderfs.log" 2>&1 || return 1
  fusermount -u "$proba/b" 2>/dev/null || umount "$proba/b"
}
if ! disorderfs_aukera; then
  aldaerak+=(-fileordering)
  echo "not varied: fileordering (disorderfs cannot mount here: $(tail -n 1 "$karpeta/disorderfs.log"))"
fi
if ! unshare -r --uts true >"$karpeta/unshare.log" 2>&1; then
  aldaerak+=(-domain_host)
  echo "not varied: domain_host (unshare -r --uts: $(head -n 1 "$karpeta/unshare.log"))"
fi
aldaera_zerrenda=$(IFS=,; echo "${aldaerak[*]}")

unset DEB_BUILD_OPTIONS DEB_BUILD_PROFILES MAKEFLAGS MFLAGS MAKELEVEL
egunkaria=$karpeta/reprotest.log
egoera=0
(cd "$zuhaitza" && TMPDIR=$karpeta/tmp reprotest --verbosity 1 --vary="$aldaera_zerrenda" \
  --min-cpus="$(nproc)" --store-dir="$karpeta/emaitzak" \
  --build-command "DEB_BUILD_OPTIONS='nocheck parallel=$(nproc)' dpkg-buildpackage -us -uc -b -Pnocheck" \
  . '../*.deb' -- null) >"$egunkaria" 2>&1 || egoera=$?
if awk -v k="$karpeta" 'index($2, k) == 1 {m = 1} END {exit !m}' /proc/self/mounts; then
  echo "FAIL: reprotest left a mount in $karpeta"
  exit 1
fi
grep '^INFO:reprotest:build "experiment-1"' "$egunkaria" | sed 's/^INFO:reprotest://'
[ "$egoera" -eq 0 ] || huts_egin "reprotest ended with status $egoera" "$egunkaria"
grep -q '^Reproduction successful$' "$egunkaria" || huts_egin "reprotest did not find the builds the same" "$egunkaria"
grep -c '\.deb$' "$karpeta/emaitzak/SHA256SUMS" >/dev/null ||
  huts_egin "reprotest compared no .deb" "$egunkaria"
sed 's/^/same: /' "$karpeta/emaitzak/SHA256SUMS"
