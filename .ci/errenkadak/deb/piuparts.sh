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
natiboaren_deba "$irteera"
[ "$(id -u)" -eq 0 ] || saltatu "piuparts needs root, and this user is $(id -un)"
command -v piuparts >/dev/null 2>&1 || saltatu "piuparts is not installed"
[ -d "$erroa" ] || { echo "FAIL: no root at $erroa: erroa.sh did not make it"; exit 1; }
karpeta=$irteera/piuparts
rm -rf "$karpeta"
mkdir -p "$karpeta/tmp"
banaketa=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
egunkaria=$karpeta/piuparts.log
egoera=0
# The root holds apt-utils (autopkgtest serves the package through it), so
# apt preconfigures any package it installs with debconf, which leaves its
# own working folder the first time: that folder is the root's, not the
# package's.
piuparts --existing-chroot="$erroa" --tmpdir="$karpeta/tmp" --mirror="$(debian_ispilua)" \
  --distribution="$banaketa" --install-remove-install --log-file="$egunkaria" \
  --ignore=/var/cache/debconf/tmp.ci/ \
  "$deb_fitxategia" >"$karpeta/piuparts.out" 2>&1 || egoera=$?
[ "$egoera" -eq 0 ] || huts_egin "piuparts ended with status $egoera" "$egunkaria" 40
sed -n 's/^[0-9m.]*s INFO: \(Installation of .* ok\|Reinstalling after remove\|PASS: .*\)$/\1/p' "$egunkaria"
grep -q 'INFO: PASS: All tests\.$' "$egunkaria" || huts_egin "piuparts did not say it passed" "$egunkaria"
grep -q 'INFO: PASS: Installation and purging test\.$' "$egunkaria" ||
  huts_egin "piuparts did not install and purge the package" "$egunkaria"
grep -q 'INFO: Reinstalling after remove$' "$egunkaria" ||
  huts_egin "piuparts did not install, remove and install again" "$egunkaria"
echo "piuparts $(dpkg-query -W -f='${Version}' piuparts) of Debian $banaketa: install and purge, install-remove-install"
