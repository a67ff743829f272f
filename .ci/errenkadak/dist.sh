#!/usr/bin/env bash
# dist.sh [BUILD_DIR]: the upstream source tarball's row. Makes the tarball
# (the dist target) from these sources in BUILD_DIR (build/dist-proba
# under the sources by default), and checks that
#  - it holds every file git tracks here, under one folder NAME-VERSION/,
#    and nothing of build/ or .git;
#  - made again from the unpacked tarball, in a folder of another name and
#    depth, with another umask and time zone, it is the same, bit for bit
#    (diffoscope shows why when it is not, where it is installed);
#  - unpacked elsewhere, README.md's first command, as a newcomer pastes it,
#    builds the program there, which writes test/data/irteera.txt.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
iturburua=$(realpath "$hemen/../..")
eraikuntza=${1:-$iturburua/build/dist-proba}
# shellcheck source=../../test/egiaztapenak/lagungarriak.sh
. "$iturburua/test/egiaztapenak/lagungarriak.sh"
"$iturburua/test/egiaztapenak/behar_du.sh" cmake ninja tar gzip git -- true

rm -rf "$eraikuntza"
mkdir -p "$eraikuntza"
eraikuntza=$(realpath "$eraikuntza")
etxea_eraikuntzan "$eraikuntza"

# tarra DIR SOURCE_DIR: makes the tarball of SOURCE_DIR with a build tree in
# DIR, and says its path.
tarra() {
  local karpeta=$1 iturri=$2
  if ! cmake -S "$iturri" -B "$karpeta" -G Ninja -D BUILD_TESTING=OFF >"$karpeta.log" 2>&1 ||
    ! cmake --build "$karpeta" --target dist >>"$karpeta.log" 2>&1; then
    huts_egin "the dist target failed in $karpeta" "$karpeta.log"
  fi
  find "$karpeta" -maxdepth 1 -name '*.tar.gz'
}
lehena=$(tarra "$eraikuntza/a" "$iturburua")
izena=$(basename "$lehena" .tar.gz)
echo "made $(basename "$lehena"):"
sed 's/^/  /' "$lehena.sha256"

# Its entries: exactly what git tracks, under NAME-VERSION/.
edukia=$eraikuntza/edukia.txt
tar -tzf "$lehena" | LC_ALL=C sort >"$edukia"
if git -C "$iturburua" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  if ! git -C "$iturburua" ls-files | sed "s,^,$izena/," | LC_ALL=C sort | diff - "$edukia" >"$edukia.diff"; then
    huts_egin "the tarball does not hold exactly the files git tracks" "$edukia.diff"
  fi
fi
if grep -v "^$izena/" "$edukia" || grep -E "^$izena/(build|\.git)/" "$edukia"; then
  echo "FAIL: entries outside $izena/, or of build/ or .git, above"
  exit 1
fi
echo "  $(wc -l <"$edukia") files, all under $izena/"

# Again, from the unpacked tarball, elsewhere, another umask and time zone,
# from files of other modes and times (and, as root, another owner), as
# another checkout would have them.
kopia=$eraikuntza/bb/ccc/beste-izen-bat
mkdir -p "$kopia"
tar -xzf "$lehena" -C "$kopia" --strip-components=1
chmod -R go-rwx "$kopia"
find "$kopia" -exec touch -d '2001-02-03 04:05:06' {} +
if [ "$(id -u)" -eq 0 ]; then chown -R 4321:4321 "$kopia"; fi
bigarrena=$( (umask 077 && export TZ=UTC-14 && tarra "$eraikuntza/bb/eraikuntza" "$kopia"))
if ! berdinak_dira "$lehena" "$bigarrena" 100; then
  echo "FAIL: the tarball made again from the unpacked one differs"
  exit 1
fi
echo "made again from the unpacked tarball, files of other modes, times and owner, umask 077, TZ=UTC-14: the same bytes"
sed 's/^/  /' "$bigarrena.sha256"

# Unpacked anywhere, its first README command builds and runs it.
hutsa=$eraikuntza/berria
mkdir -p "$hutsa"
tar -xzf "$lehena" -C "$hutsa"
agindua=$(awk '/^```sh/ {b = 1; next} b {print; exit}' "$hutsa/$izena/README.md")
echo "in the unpacked tarball: $agindua"
if ! (cd "$hutsa/$izena" && bash -c "$agindua") >"$hutsa/irteera" 2>"$hutsa/agindua.log"; then
  huts_egin "README's first command failed in the unpacked tarball" "$hutsa/agindua.log"
fi
tail -c 265 "$hutsa/irteera" | cmp - "$iturburua/test/data/irteera.txt" ||
  huts_egin "the program built from the tarball did not write test/data/irteera.txt" "$hutsa/agindua.log"
echo "dist: every check passed"
