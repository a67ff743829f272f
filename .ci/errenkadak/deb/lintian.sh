#!/usr/bin/env bash
# lintian.sh SOURCE_DIR OUT_DIR: lintian, pedantic and with the
# informational tags, over the source package's .changes (iturria.sh's:
# the .dsc, the orig tarball and the .debian.tar.xz) and the binary
# packages' (buildd.sh's), as an upload carries them. No error or
# warning may be left; every tag shown is printed. An override that no longer matches a tag fails, and so does one
# without a comment line above it giving its reason, and so does a
# Standards-Version older than the latest Policy lintian knows.
# A lintian older than the package's fields and Standards-Version warns of
# them: each such warning is taken, by its exact text, only when lintian's
# own data shows that it does not know the field or the Policy release, and
# then it must be there. HOME and TMPDIR are the caller's.
set -euo pipefail
iturburua=$1
irteera=$(realpath "$2")
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
paketearen_datuak "$iturburua"
aldaketak=$irteera/natiboa/${paketea}_${bertsioa}_$arkitektura.changes
iturri_aldaketak=$irteera/iturria/${paketea}_${bertsioa}_source.changes
for fitxategia in "$aldaketak" "$iturri_aldaketak"; do
  [ -f "$fitxategia" ] || { echo "FAIL: no $fitxategia: iturria.sh or buildd.sh did not make it"; exit 1; }
done

shopt -s nullglob
for gainidazketak in "$iturburua"/debian/*lintian-overrides "$iturburua"/debian/source/*lintian-overrides; do
  if ! awk '/^[[:space:]]*$/ {aurrekoa = ""; next}
    /^#/ {aurrekoa = "#"; next}
    aurrekoa != "#" {print FILENAME ":" FNR ": no comment line above: " $0; txarra = 1}
    {aurrekoa = $0}
    END {exit txarra}' "$gainidazketak"; then
    echo "FAIL: each override needs its reason on the comment line above it"
    exit 1
  fi
done

# The source package is checked through the .changes, and debian/control's
# source stanza, debian/rules and the rest through the source package.
dsc_fitxategia "$irteera"
grep -q " $(basename "$dsc")\$" "$iturri_aldaketak" ||
  { echo "FAIL: $iturri_aldaketak does not carry $(basename "$dsc")"; exit 1; }

# What this lintian knows, from its own data files, where lintian itself
# reads them: LINTIAN_BASE/data, LINTIAN_BASE being the parent of the
# folder that the lintian program, its links resolved, is in.
datuak=$(dirname "$(realpath "$(command -v lintian)")")/../data
eremuak=$datuak/fields/binary-fields
argitalpenak=$datuak/debian-policy/releases.json
for fitxategia in "$eremuak" "$argitalpenak"; do
  [ -f "$fitxategia" ] || { echo "FAIL: no $fitxategia: cannot tell what this lintian knows"; exit 1; }
done
# The warnings expected from this lintian, each with the reason it gives.
espero=()
arrazoiak=()
if ! grep -qx 'Static-Built-Using' "$eremuak"; then
  espero+=("W: $paketea: unknown-field Static-Built-Using")
  arrazoiak+=("this lintian does not know Static-Built-Using (dpkg 1.21.3 and later, deb-control(5))")
fi
arauak=$(sed -n 's/^Standards-Version:[[:space:]]*//p' "$iturburua/debian/control")
[ -n "$arauak" ] || { echo "FAIL: debian/control has no Standards-Version"; exit 1; }
# lintian pads a version to four parts before looking it up.
arau_osoa=$arauak
while [ "$(tr -cd . <<<"$arau_osoa" | wc -c)" -lt 3 ]; do arau_osoa+=.0; done
if ! perl -MJSON::PP -e '
    local $/;
    my $datuak = decode_json(<STDIN>);
    exit !(grep { $_->{version} eq $ARGV[0] } @{$datuak->{releases}});' "$arau_osoa" <"$argitalpenak"; then
  azkena=$(perl -MJSON::PP -e '
    local $/;
    my @bertsioak = map { $_->{version} } @{decode_json(<STDIN>)->{releases}};
    my ($azkena) = sort { my @a = split /\./, $a; my @b = split /\./, $b;
      $b[0] <=> $a[0] || $b[1] <=> $a[1] || $b[2] <=> $a[2] || $b[3] <=> $a[3] } @bertsioak;
    $azkena =~ s/\.\d+$//;
    print $azkena;' <"$argitalpenak")
  espero+=("W: $paketea source: newer-standards-version $arauak (current is $azkena)")
  arrazoiak+=("this lintian knows Debian Policy up to $azkena, not $arauak")
fi

egunkaria=$irteera/lintian.log
egoera=0
lintian -I --pedantic --fail-on error,warning "$iturri_aldaketak" "$aldaketak" >"$egunkaria" 2>&1 || egoera=$?
# Run as root, lintian says it would rather not be; that is no finding.
sed 's/running with root privileges is not recommended!//' "$egunkaria"
# 0: no error or warning; 2: some (--fail-on); anything else, 1 among
# them: lintian itself failed.
case $egoera in
  0 | 2) ;;
  *) huts_egin "lintian failed (status $egoera)" "$egunkaria" ;;
esac
mapfile -t aurkikuntzak < <(grep -E '^[EW]: ' "$egunkaria" || true)
for i in "${!espero[@]}"; do
  aurkitua=
  for j in "${!aurkikuntzak[@]}"; do
    if [ "${aurkikuntzak[j]}" = "${espero[i]}" ]; then
      aurkitua=1
      unset 'aurkikuntzak[j]'
    fi
  done
  [ -n "$aurkitua" ] || huts_egin "lintian did not say '${espero[i]}', though ${arrazoiak[i]}" "$egunkaria"
  echo "expected: '${espero[i]}': ${arrazoiak[i]}"
done
if [ "${#aurkikuntzak[@]}" -gt 0 ]; then
  printf 'left: %s\n' "${aurkikuntzak[@]}"
  huts_egin "lintian found errors or warnings" "$egunkaria"
fi
if [ "$egoera" -ne 0 ] && [ "${#espero[@]}" -eq 0 ]; then
  huts_egin "lintian ended with status $egoera and no error or warning shown" "$egunkaria"
fi
# The package follows the latest Policy that this lintian knows, which
# lintian itself only notes.
if grep -q '^I: [^ ]* source: out-of-date-standards-version ' "$egunkaria"; then
  huts_egin "Standards-Version $arauak is older than the Policy this lintian knows" "$egunkaria"
fi
if grep -q 'unused-override\|mismatched-override' "$egunkaria"; then
  huts_egin "an override no longer matches what lintian finds" "$egunkaria"
fi
echo "lintian: no other error or warning in $(basename "$aldaketak"), $(basename "$dsc") included"
