#!/usr/bin/env bash
# kostua.sh SOURCE_DIR OUT_DIR: the packaged program's cost against
# the floor, bench/zorua.c (the same 23 write calls and nothing else), built
# here as a dynamic executable with the package's own flags: dpkg-buildflags
# as debian/rules sets it up. Both are counted by callgrind (user-space
# instructions) from the same folder, as ./NAME, each under valgrind started
# with an empty environment, so that no variable's cost differs between
# them. Fails when the program costs more than 1.35 times the floor.
set -euo pipefail
iturburua=$1
irteera=$(realpath "$2")
muga=1.35
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
programa=$irteera/ireki/usr/bin/erakutsi_zerrenda
[ -x "$programa" ] || { echo "FAIL: no $programa: eraikuntza.sh did not unpack it"; exit 1; }

# GCC's link-time optimisation pastes the output's path into a makefile,
# whose commands a shell runs: the programs are built and counted in the
# row's temporary folder (ZERRENDA_ALDI), whose path is plain; the logs
# are in OUT_DIR/kostua.
kostua=${ZERRENDA_ALDI:?the temporary folder of the row}/kostua
egunkariak=$irteera/kostua
rm -rf "$kostua" "$egunkariak"
mkdir -p "$kostua" "$egunkariak"
cp "$programa" "$kostua/erakutsi_zerrenda"

# The flags the package is built with: dpkg-buildflags run from a make that
# reads debian/rules, so DEB_BUILD_MAINT_OPTIONS and the rest are its own.
# ($$f is make's escape for the $f of the shell that make runs.)
helburua=$'zerrenda_banderak:\n\t@for f in CPPFLAGS CFLAGS LDFLAGS; do dpkg-buildflags --get $$f; done'
banderak=$(cd "$irteera/iturria/$(dpkg-parsechangelog -l "$iturburua/debian/changelog" -S Source)" &&
  unset DEB_BUILD_OPTIONS DEB_BUILD_MAINT_OPTIONS DEB_CFLAGS_APPEND DEB_LDFLAGS_APPEND &&
  printf '%s\n' "$helburua" | make --no-print-directory -f debian/rules -f - zerrenda_banderak)
mapfile -t banderak <<<"$banderak"
read -r -a cpp_banderak <<<"${banderak[0]}"
read -r -a c_banderak <<<"${banderak[1]}"
read -r -a lotura_banderak <<<"${banderak[2]}"
if ! cc "${cpp_banderak[@]}" "${c_banderak[@]}" "${lotura_banderak[@]}" "$iturburua/bench/zorua.c" \
  -o "$kostua/zorua" >"$egunkariak/cc.log" 2>&1; then
  huts_egin "the floor does not build with the package's flags" "$egunkariak/cc.log"
fi
if ! readelf -l -W "$kostua/zorua" | grep -q 'program interpreter'; then
  echo "FAIL: the floor is not a dynamic executable"
  exit 1
fi

# Each counted as ./NAME from that folder, by the benchmark's own counter.
instrukzioak() { (cd "$kostua" && "$iturburua/bench/instrukzioak.sh" -i "./$1"); }
zorua=$(instrukzioak zorua)
programa_kostua=$(instrukzioak erakutsi_zerrenda)
erlazioa=$(awk -v p="$programa_kostua" -v z="$zorua" 'BEGIN {printf "%.3f", p / z}')
printf '%-62s %12s\n' "floor: bench/zorua.c, dynamic, with the package's flags" "$zorua" \
  "packaged program (C library dynamic, C++ runtime linked in)" "$programa_kostua"
echo "ratio $erlazioa (budget $muga)"
if ! awk -v p="$programa_kostua" -v z="$zorua" -v m="$muga" 'BEGIN {exit !(p <= m * z)}'; then
  echo "FAIL: the packaged program costs $erlazioa times the floor, over the budget of $muga"
  exit 1
fi
