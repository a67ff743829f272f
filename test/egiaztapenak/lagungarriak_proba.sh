#!/usr/bin/env bash
# lagungarriak_proba.sh: the shared helpers' own cases. berdinak_dira tells
# equal files from files that differ; huts_egin fails with the end of the
# log; etxea_eraikuntzan puts HOME, the XDG folders and TMPDIR under the
# folder it is given, and makes them; deskriptoreak_itxi closes all but the
# standard streams; aldi_baterako_karpeta refuses, in one line, a temporary
# folder that a user namespace's subordinate ids could not enter (by its
# mode, so as root too), or one it cannot make a folder in, and otherwise
# makes a folder of mode 0755 there, which aldi_baterako_karpeta_kendu
# removes; muntaketak lists the mount points at and under folders whose
# paths hold a space or a backslash, as paths, the deepest first;
# debian_bertsioa takes ZERRENDA_BERTSIOA before os-release's codename;
# proba_hasi, huts and hutsik_ez let a script name every failure and end
# with status 1 after any, its temporary folder removed.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
lana=$(mktemp -d)
trap 'rm -rf "$lana"' EXIT
huts() { echo "FAIL: $*"; exit 1; }

printf 'bat\n' >"$lana/a"
printf 'bat\n' >"$lana/b"
printf 'bi\n' >"$lana/c"
berdinak_dira "$lana/a" "$lana/b" || huts "berdinak_dira: two equal files differ"
if berdinak_dira "$lana/a" "$lana/c" >"$lana/ezberdinak" 2>&1; then
  huts "berdinak_dira: two files that differ are the same"
fi

printf 'lehena\nbigarrena\nazkena\n' >"$lana/egunkaria"
egoera=0
irteera=$(huts_egin "zerbait" "$lana/egunkaria" 2) || egoera=$?
[ "$egoera" -eq 1 ] || huts "huts_egin: status $egoera, expected 1"
[ "$irteera" = "FAIL: zerbait; the end of $lana/egunkaria:
bigarrena
azkena" ] || huts "huts_egin wrote: $irteera"

(
  etxea_eraikuntzan "$lana/eraikuntza"
  for aldagaia in HOME TMPDIR XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME; do
    case ${!aldagaia} in "$lana/eraikuntza/"*) ;; *) huts "etxea_eraikuntzan: $aldagaia=${!aldagaia}" ;; esac
  done
  # The two folders it makes, by the paths it was asked for.
  for karpeta in "$lana/eraikuntza/etxea" "$lana/eraikuntza/tmp"; do
    [ -d "$karpeta" ] || huts "etxea_eraikuntzan made no $karpeta"
  done
)
# Under a folder whose path GCC's link-time optimiser cannot take as
# TMPDIR (a backquote), TMPDIR is a folder of its own under the caller's
# temporary folder instead, which etxea_kendu removes; HOME stays.
(
  jatorrizkoa=$lana/jatorrizkoa
  mkdir -p "$jatorrizkoa"
  ZERRENDA_TMPDIR_JATORRIZKOA=$jatorrizkoa etxea_eraikuntzan "$lana/a \`x\` b"
  case $HOME in "$lana/a \`x\` b/"*) ;; *) huts "etxea_eraikuntzan under a backquote: HOME=$HOME" ;; esac
  case $TMPDIR in "$jatorrizkoa/"*) ;; *) huts "etxea_eraikuntzan under a backquote: TMPDIR=$TMPDIR" ;; esac
  [ -d "$TMPDIR" ] || huts "etxea_eraikuntzan made no $TMPDIR"
  ! bide_araua lto "$TMPDIR" >/dev/null || huts "etxea_eraikuntzan's TMPDIR $TMPDIR is one GCC cannot take"
  etxea_kendu
  [ ! -e "$TMPDIR" ] || huts "etxea_kendu left $TMPDIR"
)
# deskriptoreak_itxi leaves the standard streams alone: descriptors 7 and
# 12, opened here, are not inherited by what the shell starts next.
irekiak=$(
  exec 7>"$lana/zazpi" 12>"$lana/hamabi"
  deskriptoreak_itxi
  ls /proc/self/fd
)
for fd in 7 12; do
  ! grep -qx "$fd" <<<"$irekiak" || huts "deskriptoreak_itxi left descriptor $fd open"
done
for fd in 0 1 2; do
  grep -qx "$fd" <<<"$irekiak" || huts "deskriptoreak_itxi closed descriptor $fd"
done
# aldi_baterako_karpeta, over the temporary folder the caller had
# (ZERRENDA_TMPDIR_JATORRIZKOA, before TMPDIR): real folders, made under
# umask 077 as a newcomer's may be. ireki and the folders above it are
# open to every user; itxia is 0700; others may enter x-bakarrik (0711)
# but not read it, and read r-bakarrik (0754) but not enter it; "bi hitz"
# holds a space.
chmod 0755 "$lana"
(
  umask 077
  mkdir -m 0755 "$lana/ireki" "$lana/bi hitz"
  for karpeta in itxia:0700 x-bakarrik:0711 r-bakarrik:0754; do
    mkdir -m "${karpeta#*:}" "$lana/${karpeta%:*}"
    mkdir -m 0755 "$lana/${karpeta%:*}/tmp"
  done
)
[ "$(stat -c %a "$lana/itxia")" = 700 ] || huts "umask 077 made $lana/itxia mode $(stat -c %a "$lana/itxia")"
if zergatik=$(sarrera_ukatua "$lana/ireki/x"); then
  saltatu "this machine's temporary folder cannot hold the cases of aldi_baterako_karpeta: $zergatik"
fi
ukatuta="$lana/itxia is mode 0700 and the build runs under subordinate ids that cannot enter it"
aholkua="set TMPDIR to a folder that every user may enter, such as /tmp"
# ORIGINAL|TMPDIR|STATUS|LINE: what aldi_baterako_karpeta says, or the
# folder it makes, and how it ends (LINE is a pattern; - an empty variable).
while IFS='|' read -r jatorrizkoa tmpdir espero lerroa; do
  [ "$jatorrizkoa" != - ] || jatorrizkoa=
  [ "$tmpdir" != - ] || tmpdir=
  egoera=0
  irteera=$(
    export ZERRENDA_TMPDIR_JATORRIZKOA=$jatorrizkoa TMPDIR=$tmpdir
    aldi_baterako_karpeta proba
    echo "$aldi_baterakoa"
  ) || egoera=$?
  kasua="aldi_baterako_karpeta with ZERRENDA_TMPDIR_JATORRIZKOA='$jatorrizkoa' TMPDIR='$tmpdir'"
  [ "$egoera" -eq "$espero" ] || huts "$kasua: status $egoera, not $espero; it said: $irteera"
  # shellcheck disable=SC2053 # the table's LINE is a pattern
  [[ $irteera == $lerroa ]] || huts "$kasua said '$irteera', not '$lerroa'"
  [ "$(wc -l <<<"$irteera")" -eq 1 ] || huts "$kasua said more than one line: $irteera"
  if [ "$espero" -eq 0 ]; then
    [ "$(stat -c %a "$irteera")" = 755 ] || huts "$kasua made $irteera mode $(stat -c %a "$irteera")"
    # What a build leaves there, closed to others, goes with it.
    (umask 077 && mkdir -p "$irteera/a/b" && touch "$irteera/a/b/c")
    (aldi_baterakoa=$irteera && aldi_baterako_karpeta_kendu) || huts "aldi_baterako_karpeta_kendu failed over $irteera"
    [ ! -e "$irteera" ] || huts "aldi_baterako_karpeta_kendu left $irteera"
  fi
  [ -z "$(find "$lana/itxia/tmp" "$lana/r-bakarrik/tmp" "$lana/bi hitz" -mindepth 1)" ] || huts "$kasua made a folder where it refused to"
done <<TAULA
$lana/ireki|-|0|$lana/ireki/proba.??????????
-|$lana/ireki|0|$lana/ireki/proba.??????????
$lana/ireki|$lana/itxia/tmp|0|$lana/ireki/proba.??????????
$lana/itxia/tmp|$lana/ireki|77|SKIP: $ukatuta: $aholkua
-|$lana/itxia/tmp|77|SKIP: $ukatuta: $aholkua
$lana/x-bakarrik/tmp|-|0|$lana/x-bakarrik/tmp/proba.??????????
$lana/r-bakarrik/tmp|-|77|SKIP: $lana/r-bakarrik is mode 0754 and the build runs under subordinate ids that cannot enter it: $aholkua
$lana/bi hitz|-|77|SKIP: the path '$lana/bi hitz/x' holds a space, which reprotest's testbed*: $aholkua
$lana/ez-dago|-|77|SKIP: no folder can be made in $lana/ez-dago (*No such file or directory): $aholkua
TAULA
# With no folder made, aldi_baterako_karpeta_kendu does nothing.
(aldi_baterakoa= && aldi_baterako_karpeta_kendu) || huts "aldi_baterako_karpeta_kendu failed with no folder"

# muntaketak, over real mounts in a mount namespace of this test's own: a
# folder that is a mount point itself, with mounts under it at paths that
# hold a space and a backslash, and a second folder whose own path holds a
# space, are listed as paths, the deepest first; a folder whose name only
# begins with the first's is not.
unshare --user --map-root-user --mount true 2>/dev/null ||
  saltatu "muntaketak: no mount namespace of this user's own here, for its mounts"
mkdir -p "$lana/muntak" "$lana/muntak-ez" "$lana/beste bat"
# shellcheck disable=SC2016 # expanded by the shell in the namespace
irteera=$(unshare --user --map-root-user --mount bash -c '
  set -eu
  . "$1"
  mount -t tmpfs muntaketak_proba "$2/muntak"
  mkdir "$2/muntak/a folder"
  mount -t tmpfs muntaketak_proba "$2/muntak/a folder"
  mkdir "$2/muntak/a folder/b\c"
  for m in "$2/muntak/a folder/b\c" "$2/muntak-ez" "$2/beste bat"; do mount -t tmpfs muntaketak_proba "$m"; done
  muntaketak "$2/muntak" "$2/beste bat"' muntaketak "$hemen/lagungarriak.sh" "$lana")
espero="$lana/muntak/a folder/b\c
$lana/muntak/a folder
$lana/muntak
$lana/beste bat"
[ "$irteera" = "$espero" ] || huts "muntaketak listed:
$irteera
not:
$espero"
# debian_bertsioa over small os-release files: ZERRENDA_BERTSIOA first,
# else the file's VERSION_CODENAME, else status 1 and nothing said.
# OS_RELEASE|ZERRENDA_BERTSIOA|STATUS|OUTPUT; "-" for no variable.
printf 'ID=debian\nVERSION_CODENAME=bookworm\nVERSION_ID="12"\n' >"$lana/os-release"
printf 'ID=debian\nPRETTY_NAME="Debian GNU/Linux sid"\n' >"$lana/os-release.izenik_gabe"
while IFS='|' read -r fitxategia aldagaia espero_egoera espero_irteera; do
  egoera=0
  irteera=$(
    unset ZERRENDA_BERTSIOA
    [ "$aldagaia" = - ] || export ZERRENDA_BERTSIOA=$aldagaia
    debian_bertsioa "$lana/$fitxategia"
  ) || egoera=$?
  if [ "$egoera" -ne "$espero_egoera" ] || [ "$irteera" != "$espero_irteera" ]; then
    huts "debian_bertsioa of $fitxategia under ZERRENDA_BERTSIOA=$aldagaia: status $egoera, '$irteera'; not $espero_egoera, '$espero_irteera'"
  fi
done <<'TAULA'
os-release|-|0|bookworm
os-release|trixie|0|trixie
os-release.izenik_gabe|-|1|
os-release.izenik_gabe|forky|0|forky
ez_dago|-|1|
ez_dago|trixie|0|trixie
TAULA

# proba_hasi, huts and hutsik_ez: a script that goes on past its failures
# names each and ends with status 1, one without any ends with 0, and its
# temporary folder is gone either way.
for hutsak in 0 2; do
  egoera=0
  irteera=$(bash -c '. "$1"; proba_hasi; echo "$lana"; for ((i = 0; i < $2; i++)); do huts "bat $i"; done; echo jarraitu; hutsik_ez' \
    proba "$hemen/lagungarriak.sh" "$hutsak") || egoera=$?
  karpeta=$(head -n 1 <<<"$irteera")
  if [ -z "$karpeta" ] || [ -e "$karpeta" ]; then huts "proba_hasi: its folder '$karpeta' was left"; fi
  [ "$(grep -c '^FAIL: bat ' <<<"$irteera")" -eq "$hutsak" ] || huts "huts: $hutsak failures, said: $irteera"
  grep -qx jarraitu <<<"$irteera" || huts "huts ended the script: $irteera"
  [ "$egoera" -eq $((hutsak > 0 ? 1 : 0)) ] || huts "hutsik_ez: status $egoera after $hutsak failures"
done

# geldialdia: outside a row, nothing; in one, CTest's stop a minute
# before the row's end. A CTest run given it ends a test that would hang
# then, failed, long before the test's own limit (a hung test that CTest
# never started, on a loaded machine, fails it too).
[ -z "$(unset ZERRENDA_ERRENKADA_AMAIERA && geldialdia)" ] || huts "geldialdia outside a row: $(geldialdia)"
[ "$(TZ=UTC ZERRENDA_ERRENKADA_AMAIERA=36060 geldialdia | paste -sd' ' -)" = "--stop-time 10:00:00" ] ||
  huts "geldialdia at 10:01:00 UTC: $(TZ=UTC ZERRENDA_ERRENKADA_AMAIERA=36060 geldialdia | paste -sd' ' -)"
mkdir "$lana/geldialdia"
printf 'add_test(luzea sleep 300)\nset_tests_properties(luzea PROPERTIES TIMEOUT 600)\n' >"$lana/geldialdia/CTestTestfile.cmake"
hasiera=$SECONDS egoera=0
mapfile -t aukerak < <(ZERRENDA_ERRENKADA_AMAIERA=$(($(date +%s) + 63)) geldialdia)
ctest --test-dir "$lana/geldialdia" "${aukerak[@]}" >"$lana/geldialdia.out" 2>&1 || egoera=$?
if [ "$egoera" -eq 0 ] || [ $((SECONDS - hasiera)) -ge 200 ]; then
  huts "a test that hangs, under geldialdia's stop 3 s away: status $egoera after $((SECONDS - hasiera)) s:"$'\n'"$(cat "$lana/geldialdia.out")"
fi

echo "lagungarriak.sh: geldialdia, berdinak_dira, huts_egin, etxea_eraikuntzan, deskriptoreak_itxi, aldi_baterako_karpeta, muntaketak, debian_bertsioa, proba_hasi and hutsik_ez as they say"
