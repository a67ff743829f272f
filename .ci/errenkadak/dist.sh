#!/usr/bin/env bash
# dist.sh [BUILD_DIR]: the upstream source tarball's row. Makes the tarball
# (the dist target) from these sources in BUILD_DIR (build/dist-proba
# under the sources by default), and checks that
#  - it holds the project's files (argitalpena/fitxategiak.sh) but
#    debian/, under one folder NAME-VERSION/, and nothing of build/ or .git;
#  - made from the unpacked tarball, whose files are given other modes,
#    times and (as root) owner, it is the same, bit for bit, and made so
#    twice by reprotest (birsortu.sh: another build path, umask, time
#    zone, time, locale, file order...), the same again;
#  - unpacked elsewhere, README.md's first command, as a newcomer pastes it,
#    builds the program there, which writes test/data/irteera.txt.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
iturburua=$(realpath "$hemen/../..")
eraikuntza=${1:-$iturburua/build/dist-proba}
# shellcheck source=../../test/egiaztapenak/lagungarriak.sh
. "$iturburua/test/egiaztapenak/lagungarriak.sh"
behar_ditu cmake ninja tar gzip git

rm -rf "$eraikuntza"
mkdir -p "$eraikuntza"
eraikuntza=$(realpath "$eraikuntza")
trap etxea_kendu EXIT
etxea_eraikuntzan "$eraikuntza"

# tarra DIR SOURCE_DIR: makes the tarball of SOURCE_DIR with a build tree in
# DIR; its path into tarra_bidea. Not to be called in a $(...): huts_egin's
# report would go into the value, and only that subshell would end.
tarra() {
  local karpeta=$1 iturri=$2
  if ! cmake -S "$iturri" -B "$karpeta" -G Ninja -D BUILD_TESTING=OFF >"$karpeta.log" 2>&1 ||
    ! cmake --build "$karpeta" --target dist >>"$karpeta.log" 2>&1; then
    huts_egin "the dist target failed in $karpeta" "$karpeta.log"
  fi
  tarra_bidea=$(find "$karpeta" -maxdepth 1 -name '*.tar.gz')
  [ -n "$tarra_bidea" ] || huts_egin "the dist target made no tarball in $karpeta" "$karpeta.log"
}
tarra "$eraikuntza/a" "$iturburua"
lehena=$tarra_bidea
izena=$(basename "$lehena" .tar.gz)
echo "made $(basename "$lehena"):"
sed 's/^/  /' "$lehena.sha256"

# Its entries: exactly the project's files but debian/, under NAME-VERSION/.
edukia=$eraikuntza/edukia.txt
tar -tzf "$lehena" | LC_ALL=C sort >"$edukia"
if ! "$iturburua/argitalpena/fitxategiak.sh" "$iturburua" | tr '\0' '\n' | grep -v '^debian/' |
  sed "s,^,$izena/," | LC_ALL=C sort | diff - "$edukia" >"$edukia.diff"; then
  huts_egin "the tarball does not hold exactly the project's files less debian/" "$edukia.diff"
fi
if grep -v "^$izena/" "$edukia" || grep -E "^$izena/(build|\.git|debian)/" "$edukia"; then
  echo "FAIL: entries outside $izena/, or of build/, .git or debian/, above"
  exit 1
fi
echo "  $(wc -l <"$edukia") files, all under $izena/"

# Again, from the unpacked tarball, from files of other modes and times
# (and, as root, another owner), as another checkout would have them:
# twice, by reprotest, and the same as the first.
kopia=$eraikuntza/bb/ccc/beste-izen-bat
mkdir -p "$kopia"
tar -xzf "$lehena" -C "$kopia" --strip-components=1
chmod -R go-rwx "$kopia"
find "$kopia" -exec touch -d '2001-02-03 04:05:06' {} +
if [ "$(id -u)" -eq 0 ]; then chown -R 4321:4321 "$kopia"; fi
(cd "$kopia" && "$iturburua/.ci/errenkadak/birsortu.sh" "$eraikuntza/birsortu" \
  "cmake -S . -B build/dist -G Ninja -D BUILD_TESTING=OFF >/dev/null && cmake --build build/dist --target dist" \
  "build/dist/$izena.tar.gz")
bigarrena=$eraikuntza/birsortu/control/source-root/build/dist/$izena.tar.gz
[ -f "$bigarrena" ] || { echo "FAIL: reprotest kept no $bigarrena"; find "$eraikuntza/birsortu" | head -n 20; exit 1; }
if ! berdinak_dira "$lehena" "$bigarrena" 100; then
  echo "FAIL: the tarball made from the unpacked one differs from the one made from the tree"
  exit 1
fi
echo "made from the unpacked tarball, files of other modes, times and owner: the same bytes as from the tree"

# Unpacked anywhere, its first README command builds and runs it: in two
# folders whose names hold what a shell, make or CMake would read again,
# one a quote and backquotes, the other a '$' (which the build treats
# apart), none of which may split or run there.
for karpeta_izena in "it's \`touch marka\` b" "a \$HOME \$(touch marka) b"; do
  hutsa=$eraikuntza/$karpeta_izena
  mkdir -p "$hutsa"
  tar -xzf "$lehena" -C "$hutsa"
  agindua=$(awk '/^```sh/ {b = 1; next} b {print; exit}' "$hutsa/$izena/README.md")
  echo "in the tarball unpacked in '$karpeta_izena': $agindua"
  if ! (cd "$hutsa/$izena" && bash -c "$agindua") >"$hutsa/irteera" 2>"$hutsa/agindua.log"; then
    huts_egin "README's first command failed in the unpacked tarball" "$hutsa/agindua.log"
  fi
  tail -c 265 "$hutsa/irteera" | cmp - "$iturburua/test/data/irteera.txt" ||
    huts_egin "the program built from the tarball did not write test/data/irteera.txt" "$hutsa/agindua.log"
  if find "$eraikuntza" -name marka | grep -q .; then
    huts_egin "a word of the folder's name was run while README's first command built there" "$hutsa/agindua.log"
  fi
done
echo "dist: every check passed"
