#!/usr/bin/env bash
# zip_birsorgarria.sh SOURCE_DIR BUILD_DIR ZIP NAME OBJDUMP TIME: builds the zip
# twice more, with the windows preset, from a copy of the sources, through
# the project's one build-twice check (.ci/errenkadak/birsortu.sh:
# reprotest, which varies the build path, time, time zone, umask, locale,
# file order and the rest between the two), and checks that
#  - the two zips are the same, bit for bit, and the same as this build's
#    (diffoscope shows why when they are not, where it is installed);
#  - every time the zip stores is TIME, the release's, as the build
#    configured it;
#  - the executable's PE header holds no link time (TimeDateStamp 0), and
#    neither this build's source or build folder is named in it.
set -euo pipefail
iturburua=$(realpath "$1")
eraikuntza=$(realpath "$2")
zipa=$3
izena=$4
objdump=$5
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=../test/egiaztapenak/lagungarriak.sh
. "$hemen/../test/egiaztapenak/lagungarriak.sh"
lana=$(mktemp -d)
trap 'rm -rf "$lana"' EXIT

kopia=$lana/kopia
"$iturburua/.ci/iturburu_kopia.sh" "$iturburua" "$kopia"
(cd "$kopia" && "$iturburua/.ci/errenkadak/birsortu.sh" "$lana/birsortu" \
  "cmake --preset windows -D BUILD_TESTING=OFF >/dev/null && cmake --build --preset windows --target zerrenda_zipa >/dev/null" \
  "build/windows/$(basename "$zipa")")
zipa2=$lana/birsortu/control/source-root/build/windows/$(basename "$zipa")
[ -f "$zipa2" ] || { echo "FAIL: reprotest kept no $(basename "$zipa")"; exit 1; }
if ! berdinak_dira "$zipa" "$zipa2"; then
  echo "FAIL: reprotest's zip differs from this build's"
  exit 1
fi
sha256sum "$zipa" "$zipa2"

# The stored times: zipinfo shows each entry's, from its extended field.
data=$6
espero=$(TZ=UTC date -d "@$data" +%Y%m%d.%H%M%S)
orduak=$(TZ=UTC unzip -Z -T "$zipa" | awk '/^-/ {print $(NF-1)}' | sort -u)
if [ "$orduak" != "$espero" ]; then
  echo "FAIL: the zip stores the times '$(tr '\n' ' ' <<<"$orduak")', not the release date $espero"
  exit 1
fi

mkdir "$lana/ireki"
unzip -q "$zipa" "$izena/erakutsi_zerrenda.exe" -d "$lana/ireki"
programa=$lana/ireki/$izena/erakutsi_zerrenda.exe
# The PE header starts at the offset held at 0x3c; its link time is the
# 32-bit field 8 bytes in.
pe=$(od -An -tu4 -j 60 -N 4 "$programa" | tr -d ' ')
ordua=$(od -An -tu4 -j $((pe + 8)) -N 4 "$programa" | tr -d ' ')
if [ "$ordua" -ne 0 ]; then
  echo "FAIL: the PE header holds a link time: $("$objdump" -p "$programa" | grep -m1 'Time/Date')"
  exit 1
fi
for bidea in "$iturburua" "$eraikuntza"; do
  if grep -q -F -- "$bidea" "$programa"; then
    echo "FAIL: the executable names the folder $bidea"
    exit 1
  fi
done
echo "$(basename "$zipa"): the same from both builds, times $espero, no link time, no build folder"
