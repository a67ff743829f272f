#!/usr/bin/env bash
# bertsioa.sh CODENAME [BUILD_DIR]: the row of another supported Debian
# release. Makes a fresh root of that release with mmdebstrap, copies the
# sources into it, and there installs what every row needs and runs every
# row of the matrix but this kind (.ci/instalatu all, .ci/matrizea), as a
# newcomer on that release would. The inner matrix's logs and table are
# copied out to BUILD_DIR (build/CODENAME under the sources by default)
# and the table is shown; the line "SUMMARY: ..." tells the outer table how
# many inner rows passed.
#
# The root is made as root (mmdebstrap --mode=root): a user who has sudo
# runs the row through it, and its files are given back to that user;
# another user's row is skipped, saying why (status 77). The fresh
# root is entered as a root of its own, not a chroot (erroan_sartu.sh), so
# that the inner rows can make user namespaces where this machine allows
# them. Every process of the run lives in a PID namespace of the run's
# own, and every mount in a mount namespace of its own or, where there can
# be none (in a chroot), is unmounted when the row ends: none outlives it,
# even when it fails or is interrupted. The
# root itself is made in a temporary folder of the row's own, which a user
# namespace's ids may enter (aldi_baterako_karpeta), and removed by
# mmdebstrap at the end, the folder when the row ends. Nothing else is
# written outside BUILD_DIR.
#
# Exit status: the inner matrix's, 0 when every inner row passed, or was
# skipped outside CI; 77 after "SKIP: ..." when the root cannot be made
# here; 1 otherwise.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
iturburua=$(realpath "$hemen/../..")
bertsioa=${1:?usage: bertsioa.sh CODENAME [BUILD_DIR]}
eraikuntza=${2:-$iturburua/build/$bertsioa}
# shellcheck source=deb/lagungarriak.sh
. "$hemen/deb/lagungarriak.sh"
# shellcheck source=../../test/egiaztapenak/lagungarriak.sh
. "$iturburua/test/egiaztapenak/lagungarriak.sh"

behar_ditu mmdebstrap unshare

rm -rf "$eraikuntza"
mkdir -p "$eraikuntza"
eraikuntza=$(realpath "$eraikuntza")

# Another user's fresh root would be a user namespace, whose 65536 ids are
# all the root's own packages' and leave none for the clean roots that the
# package row makes inside it, nor may its hooks reach into a home of mode
# 0700. A user who has sudo runs the row as root, and gets its files back.
if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null ||
    saltatu "the other release's rows run in a root of their own made as root, and $(id -un) is not root and may not use sudo without a password"
  egoera=0
  sudo -n env "CI=${CI:-}" "ZERRENDA_JUNIT=${ZERRENDA_JUNIT:-}" "CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-}" \
    "ZERRENDA_TMPDIR_JATORRIZKOA=${TMPDIR:-/tmp}" bash "$0" "$bertsioa" "$eraikuntza" || egoera=$?
  sudo -n chown -R "$(id -u):$(id -g)" "$eraikuntza" ${ZERRENDA_JUNIT:+"$ZERRENDA_JUNIT"}
  exit "$egoera"
fi
etxea_eraikuntzan "$eraikuntza"

# From here on this is root. The run's own PID namespace: when its first
# process ends, the kernel kills the rest. And its own mount namespace,
# whose mounts go with it, with a /proc of that PID namespace (bubblewrap
# finds itself there); but in a chroot, where / is no mount point, the
# kernel cannot make the new namespace's mounts private, so there the
# mounts are left to mmdebstrap and to this script's own clean-up below.
inguratzailea=(unshare --pid --fork --kill-child)
if mountpoint -q /; then
  inguratzailea+=(--mount --propagation private --mount-proc)
fi

# Whatever is still mounted under BUILD_DIR when the row ends, however it
# ends, is unmounted, the deepest first.
# So is what is mounted in the row's temporary folder, which is then
# removed.
askatu() {
  local lotua
  muntaketak "$eraikuntza" ${aldi_baterakoa:+"$aldi_baterakoa"} |
    while IFS= read -r lotua; do umount -l "$lotua" || true; done
  aldi_baterako_karpeta_kendu
  etxea_kendu
}
aldi_baterakoa=
trap askatu EXIT
trap 'exit 143' TERM INT
# The fresh root is made in a folder of the row's own that a user
# namespace's subordinate ids may enter, whatever the folders above the
# sources are (a home of mode 0700, say).
aldi_baterako_karpeta "zerrenda-$bertsioa"

# The archive this machine's apt uses, which is known to be reachable.
ispilua=$(debian_ispilua)

"$iturburua/.ci/iturburu_kopia.sh" "$iturburua" "$eraikuntza/iturburua"
# One hook does the work inside (bertsioa_kakoa.sh): mmdebstrap runs it by
# its path, which a link in the row's temporary folder keeps free of any
# character of the sources' own path, and it takes every value from the
# environment. The row's temporary folder is mmdebstrap's HOME. dpkg in
# the root does not sync each file it unpacks (force-unsafe-io, kept in the
# root's dpkg configuration for the install inside too): the root lives as
# long as the row, and a crash loses nothing a rerun does not make again.
ln -s "$hemen/bertsioa_kakoa.sh" "$aldi_baterakoa/kakoa"
egoera=0
ZERRENDA_KAKO_ITURBURUA=$eraikuntza/iturburua ZERRENDA_KAKO_IRTEERA=$eraikuntza \
  TMPDIR=$aldi_baterakoa HOME=$aldi_baterakoa "${inguratzailea[@]}" mmdebstrap --mode=root --variant=apt --format=null --quiet \
  --dpkgopt=force-unsafe-io --customize-hook="$aldi_baterakoa/kakoa" "$bertsioa" /dev/null "$ispilua" || egoera=$?
[ "$egoera" -eq 0 ] || { echo "FAIL: mmdebstrap ended with status $egoera"; exit 1; }

# The inner matrix's verdict is its status, its CTest's. Its JUnit file,
# one test case a row, goes where the outer row's runner reads a failed
# test's cause (ZERRENDA_JUNIT), and its rows are counted for the summary.
junit=$eraikuntza/matrizea/junit.xml
[ -f "$junit" ] || { echo "FAIL: the matrix in the $bertsioa root left no JUnit file"; exit 1; }
[ -z "${ZERRENDA_JUNIT:-}" ] || cp "$junit" "${ZERRENDA_JUNIT}matrizea-$bertsioa.xml"
barruko_egoera=$(cat "$eraikuntza/egoera")
egoerak=$(python3 "$iturburua/.ci/junit_irakurlea.py" egoerak "$junit") ||
  { echo "FAIL: the JUnit file of the matrix in the $bertsioa root cannot be read"; exit 1; }
guztiak=$(grep -c . <<<"$egoerak" || true)
gaindituak=$(grep -c '^run'$'\t' <<<"$egoerak" || true)
echo "== the matrix in a fresh Debian $bertsioa root (root mode):"
sed 's/^/  /' "$eraikuntza/matrizea/taula.txt"
laburpena="$gaindituak of $guztiak rows passed in Debian $bertsioa"
echo "SUMMARY: $laburpena"
if [ "$barruko_egoera" -ne 0 ]; then
  echo "FAIL: the matrix in the $bertsioa root ended with status $barruko_egoera"
  exit 1
fi
