#!/usr/bin/env bash
# birsortu.sh STORE_DIR BUILD_COMMAND ARTEFACT...: whether BUILD_COMMAND,
# run from the current folder (the source tree), makes the same ARTEFACTs
# (paths or globs, relative to that folder) bit for bit however it is
# built: Debian's reprotest makes a control build and one that varies, at
# once, the environment, the build path, the kernel's name, ASLR, the
# number of CPUs, the time (faketime), the order of directory entries
# (disorderfs), the host and domain names, HOME, the locale, PATH, the time
# zone and the umask; diffoscope shows the difference when there is one.
# Left out, each with its reason printed:
#  - user_group: it runs the build as another user, through sudo, with
#    accounts made for it; nothing here makes accounts on the machine;
#  - fileordering where disorderfs cannot mount (no /dev/fuse);
#  - domain_host where this user may not make a user namespace (a chroot).
# reprotest's artefacts and SHA256SUMS go to STORE_DIR (made anew), its
# log to STORE_DIR.log; nothing may stay mounted there. Exits 0 when the
# builds are the same, 1 when not; a missing tool skips (77), or, under CI,
# fails. The package's row and the tarball's use it; the zip's may.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=deb/lagungarriak.sh
. "$hemen/deb/lagungarriak.sh"
[ "$#" -ge 3 ] || { echo "usage: $0 STORE_DIR BUILD_COMMAND ARTEFACT..." >&2; exit 2; }
gordailua=$(realpath -m "$1")
agindua=$2
shift 2
for tresna in reprotest faketime disorderfs setarch taskset; do
  command -v "$tresna" >/dev/null 2>&1 || saltatu "$tresna is not installed"
done
rm -rf "$gordailua" "$gordailua.tmp"
mkdir -p "$gordailua.tmp"

aldaerak=(-user_group)
echo "not varied: user_group (needs sudo and accounts made on the machine for the build)"
proba=$gordailua.tmp/disorderfs-proba
mkdir -p "$proba/a" "$proba/b"
if disorderfs "$proba/a" "$proba/b" >"$proba.log" 2>&1; then
  fusermount -u "$proba/b" 2>/dev/null || umount "$proba/b"
else
  aldaerak+=(-fileordering)
  echo "not varied: fileordering (disorderfs cannot mount here: $(tail -n 1 "$proba.log"))"
fi
if ! unshare -r --uts true >"$proba.unshare" 2>&1; then
  aldaerak+=(-domain_host)
  echo "not varied: domain_host (unshare -r --uts: $(head -n 1 "$proba.unshare"))"
fi
rm -rf "$proba"

egunkaria=$gordailua.log
egoera=0
TMPDIR=$gordailua.tmp reprotest --verbosity 1 --vary="$(IFS=,; echo "${aldaerak[*]}")" \
  --min-cpus="$(lanak)" --store-dir="$gordailua" --build-command "$agindua" \
  . "$@" -- null >"$egunkaria" 2>&1 || egoera=$?
if awk -v k="$gordailua" 'index($2, k) == 1 {m = 1} END {exit !m}' /proc/self/mounts; then
  echo "FAIL: reprotest left a mount in $gordailua"
  exit 1
fi
rm -rf "$gordailua.tmp"
grep '^INFO:reprotest:build "experiment-1"' "$egunkaria" | sed 's/^INFO:reprotest://'
[ "$egoera" -eq 0 ] || huts_egin "reprotest ended with status $egoera: the builds differ, or one failed" "$egunkaria" 100
grep -q '^Reproduction successful$' "$egunkaria" || huts_egin "reprotest did not find the builds the same" "$egunkaria"
[ -s "$gordailua/SHA256SUMS" ] || huts_egin "reprotest compared no artefact" "$egunkaria"
sed 's/^/same: /' "$gordailua/SHA256SUMS"
