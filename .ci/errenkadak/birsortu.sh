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
# The builds themselves run in this run's own temporary folder
# (aldi_baterako_karpeta: under the temporary folder the caller had, open
# to every user whatever the umask), reprotest's TMPDIR, where its testbed
# makes its copies of the tree: reprotest's testbed protocol splits the
# folder it answers with at white space, and the sources may sit under a
# folder with a space in its name, or one that others may not enter. That
# folder is removed when the script ends, however it ends: a TERM or an
# INT ends it as soon as the command it waits for returns (a terminal's ^C
# reaches reprotest too, which stops then).
# reprotest's artefacts and SHA256SUMS go to STORE_DIR (made anew; its path
# may hold spaces), its log to STORE_DIR.log; nothing may stay mounted
# there. Exits 0 when the builds are the same; 1 when they differ
# ("the builds differ", with diffoscope's account), or when a build or
# reprotest itself fails; a missing tool skips (77), or, under CI, fails.
# The package's row, the tarball's and the zip's use it.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=deb/lagungarriak.sh
. "$hemen/deb/lagungarriak.sh"
[ "$#" -ge 3 ] || { echo "usage: $0 STORE_DIR BUILD_COMMAND ARTEFACT..." >&2; exit 2; }
gordailua=$(realpath -m "$1")
agindua=$2
shift 2
behar_ditu reprotest faketime disorderfs diffoscope setarch taskset
# amaitu: what a run that ended early left mounted in the temporary folder
# or in STORE_DIR is unmounted, deepest first, and the temporary folder
# removed.
amaitu() {
  local m
  [ -n "${aldi_baterakoa:-}" ] || return 0
  muntaketak "$aldi_baterakoa" "$gordailua" | while IFS= read -r m; do
    fusermount -u -z "$m" 2>/dev/null || umount -l "$m"
  done
  aldi_baterako_karpeta_kendu
}
trap amaitu EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
aldi_baterako_karpeta birsortu
rm -rf "$gordailua"
mkdir -p "$(dirname "$gordailua")"

aldaerak=(-user_group)
echo "not varied: user_group (needs sudo and accounts made on the machine for the build)"
proba=$aldi_baterakoa/disorderfs-proba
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
rm -rf "$proba" "$proba.log" "$proba.unshare"

# reprotest exits 0 when the builds are the same, 1 when diffoscope found
# them different, and otherwise when it or a build failed (125 when its
# testbed did).
egunkaria=$gordailua.log
egoera=0
mkdir -m 0755 "$aldi_baterakoa/tmp"
TMPDIR=$aldi_baterakoa/tmp reprotest --verbosity 1 --vary="$(IFS=,; echo "${aldaerak[*]}")" \
  --min-cpus="$(lanak)" --store-dir="$gordailua" --build-command "$agindua" \
  . "$@" -- null >"$egunkaria" 2>&1 || egoera=$?
utzitakoak=$(muntaketak "$aldi_baterakoa" "$gordailua")
if [ -n "$utzitakoak" ]; then
  echo "FAIL: reprotest left mounted: $utzitakoak"
  exit 1
fi
sed -n 's/^INFO:reprotest:\(build "experiment-1"\)/\1/p' "$egunkaria"
if [ "$egoera" -eq 1 ] && [ -s "$gordailua/experiment-1.diffoscope.out" ]; then
  echo "FAIL: the builds differ; diffoscope's account, the first 100 lines of $gordailua/experiment-1.diffoscope.out:"
  head -n 100 "$gordailua/experiment-1.diffoscope.out"
  exit 1
fi
[ "$egoera" -eq 0 ] || huts_egin "reprotest ended with status $egoera: a build, or reprotest itself, failed" "$egunkaria" 100
grep -q '^Reproduction successful$' "$egunkaria" || huts_egin "reprotest did not find the builds the same" "$egunkaria"
[ -s "$gordailua/SHA256SUMS" ] || huts_egin "reprotest compared no artefact" "$egunkaria"
sed 's/^/same: /' "$gordailua/SHA256SUMS"
