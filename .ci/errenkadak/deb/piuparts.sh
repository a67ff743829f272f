#!/usr/bin/env bash
# piuparts.sh SOURCE_DIR OUT_DIR ROOT: this release's piuparts over the
# .deb that buildd.sh built: in a copy of ROOT (the throwaway root of
# erroa.sh, a folder) under OUT_DIR/piuparts, it installs the package,
# purges it, and installs, removes and installs it again, and finds no
# file left behind, none missing and no maintainer script failing. piuparts
# needs root: as any other user this cannot run. HOME and TMPDIR are the
# caller's.
set -euo pipefail
iturburua=$1
irteera=$(realpath "$2")
erroa=$3
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
paketearen_datuak "$iturburua"
deb_fitxategia=$irteera/natiboa/${paketea}_${bertsioa}_$arkitektura.deb
[ -f "$deb_fitxategia" ] || { echo "FAIL: no $deb_fitxategia: buildd.sh did not build it"; exit 1; }
command -v piuparts >/dev/null 2>&1 || ezin_da "piuparts is not installed"
[ "$(id -u)" -eq 0 ] || ezin_da "piuparts needs root, and this user is $(id -un)"
[ -d "$erroa" ] || { echo "FAIL: no root at $erroa: erroa.sh did not make it"; exit 1; }
karpeta=$irteera/piuparts
rm -rf "$karpeta"
mkdir -p "$karpeta/tmp"
banaketa=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
egunkaria=$karpeta/piuparts.log
egoera=0
piuparts --existing-chroot="$erroa" --tmpdir="$karpeta/tmp" --mirror="$(debian_ispilua)" \
  --distribution="$banaketa" --install-remove-install --log-file="$egunkaria" \
  "$deb_fitxategia" >"$karpeta/piuparts.out" 2>&1 || egoera=$?
[ "$egoera" -eq 0 ] || huts_egin "piuparts ended with status $egoera" "$egunkaria" 40
grep -E 'PASS: |INFO: Installation of .* ok|Running piuparts' "$egunkaria" | sed 's/^[0-9m:.]* *//' | head -n 10
grep -q '^[0-9m:. ]*PASS: All tests\.' "$egunkaria" || huts_egin "piuparts did not say it passed" "$egunkaria"
grep -q 'install-remove-install' "$egunkaria" || huts_egin "piuparts did not run install-remove-install" "$egunkaria"
echo "piuparts $(dpkg-query -W -f='${Version}' piuparts) of Debian $banaketa: install, purge, install-remove-install"
