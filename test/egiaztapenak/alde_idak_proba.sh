#!/usr/bin/env bash
# alde_idak_proba.sh: the rows' temporary folder (aldi_baterako_karpeta,
# lagungarriak.sh) as a user namespace's subordinate ids reach it, the way
# sbuild unpacks its session there. The fixture is a newcomer's: umask 077,
# a home of mode 0700 (as adduser makes it) holding "a folder/project/build",
# whose build tree's HOME and TMPDIR etxea_eraikuntzan sets. In a user
# namespace (unshare --user --map-auto --map-root-user) its root makes a
# session folder and gives it to id 1000, a subordinate id outside, as
# sbuild gives its session to id 1; that id then runs tar -x of a small
# tarball into it. In aldi_baterako_karpeta's folder the files are
# unpacked; in the build folder under the 0700 home, and in the build
# tree's TMPDIR, tar cannot open the session folder: the fault that
# aldi_baterako_karpeta avoids, reproduced. aldi_baterako_karpeta_kendu
# then removes the folder, with the files of that subordinate id in it.
# A user with no subordinate ids in /etc/subuid and /etc/subgid, or a
# kernel that refuses a user namespace, skips the test (saltatu); root with
# none gets a range bound over those files in a mount namespace
# (alde_idekin, which .ci/errenkadak/deb/buildd.sh gives sbuild one by).
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
huts() { echo "FAIL: $*"; exit 1; }
umask 077
# The test's own folder, open to every user, under /tmp: a TMPDIR of mode
# 0700 (a /run/user folder) would keep the subordinate ids out of all of it.
lana=$(mktemp -d /tmp/alde_idak_proba.XXXXXXXXXX)
# What the subordinate ids leave is theirs: for a user who is not root,
# only a user namespace that maps them may remove it.
garbitu() {
  rm -rf --one-file-system "$lana" 2>/dev/null ||
    unshare --user --map-auto --map-root-user rm -rf --one-file-system "$lana" ||
    echo "alde_idak_proba.sh: $lana could not be removed"
}
trap garbitu EXIT
chmod 0755 "$lana"
mkdir -m 0755 "$lana/tmp"
if zergatik=$(sarrera_ukatua "$lana/tmp/x"); then
  saltatu "this machine's /tmp cannot hold the test's temporary folder: $zergatik"
fi

erabiltzailea=$(id -un)
# A kernel that refuses a user namespace (in a chroot, say) is asked first
# with no id maps: unshare --map-auto forks its mapping helper before it
# unshares, and that helper, its parent gone, would wait forever.
if ! eragozpena=$(unshare --user true 2>&1); then
  saltatu "the kernel gives no user namespace here: $(head -n 1 <<<"$eragozpena")"
fi
if ! alde_idak_ditu && [ "$(id -u)" -ne 0 ]; then
  saltatu "$erabiltzailea has no subordinate ids in /etc/subuid and /etc/subgid (usermod --add-subuids and --add-subgids give a range)"
fi
# izen_eremuan COMMAND...: COMMAND as root of a user namespace that maps
# this user to its root and a range of subordinate ids from id 1 on, those
# that sbuild's would map (alde_idekin).
izen_eremuan() { alde_idekin "$lana/subid" unshare --user --map-auto --map-root-user "$@"; }
idia=1000
aldatu=(setpriv --reuid="$idia" --regid="$idia" --clear-groups)
# Which id outside id 1000 is, from the namespace's own maps, read as that id.
if ! mapak=$(izen_eremuan "${aldatu[@]}" sh -c 'sed "s/^/u /" /proc/self/uid_map && sed "s/^/g /" /proc/self/gid_map' 2>&1); then
  saltatu "no user namespace with the subordinate ids of $erabiltzailea here, and id $idia in it: $(head -n 1 <<<"$mapak")"
fi
kanpoko_ida() {
  awk -v m="$1" -v i="$idia" '$1 == m && $2 <= i && i < $2 + $4 { print $3 + i - $2 }' <<<"$mapak"
}
kanpoko_uid=$(kanpoko_ida u)
kanpoko_gid=$(kanpoko_ida g)
if [ -z "$kanpoko_uid" ] || [ -z "$kanpoko_gid" ]; then
  saltatu "the subordinate ids of $erabiltzailea map no id $idia in a user namespace: $mapak"
fi
if [ "$kanpoko_uid" -eq "$(id -u)" ] || [ "$kanpoko_uid" -eq 0 ]; then
  huts "id $idia of the user namespace is $kanpoko_uid outside, not a subordinate id"
fi

# The home, closed to others; the clone in it and its build folder are
# open, so that only the home keeps the subordinate ids out of the build.
etxea=$lana/etxea
mkdir -m 0700 "$etxea"
eraikuntza="$etxea/a folder/project/build"
for karpeta in "a folder" "a folder/project" "a folder/project/build"; do
  mkdir -m 0755 "$etxea/$karpeta"
done
export ZERRENDA_TMPDIR_JATORRIZKOA=$lana/tmp
etxea_eraikuntzan "$eraikuntza"
if ! aldi_baterakoa=$(aldi_baterako_karpeta alde_idak && echo "$aldi_baterakoa"); then
  huts "aldi_baterako_karpeta refused a folder open to every user, $ZERRENDA_TMPDIR_JATORRIZKOA: $aldi_baterakoa"
fi

# The tarball, a root in small: a folder and a file in it.
mkdir -p "$lana/erroa/etc/alde_idak"
printf 'id %s unpacked this\n' "$idia" >"$lana/erroa/etc/alde_idak/fitxategia"
tar -c -f "$lana/erroa.tar" -C "$lana/erroa" .

# FOLDER|UNPACKS: where the session folder is made, and whether id 1000
# may unpack the tarball in it (bai) or tar cannot open it (ez). The
# namespace's root then says whose the unpacked file is and what it holds:
# under umask 077 it is closed to others, and outside only root could
# read it.
while IFS='|' read -r karpeta espero; do
  saioa_fitxategia=$lana/saioa
  rm -f "$saioa_fitxategia"
  egoera=0
  # shellcheck disable=SC2016 # expanded by the shell inside
  irteera=$(izen_eremuan sh -c 'set -e
    saioa=$(mktemp -d "$2/sbuild.XXXXXXXXXX")
    echo "$saioa" >"$3"
    chown "$4:$4" "$saioa"
    tarra=$1
    shift 4
    "$@" tar -x -f - -C "$saioa" <"$tarra"
    stat -c "%u:%g" "$saioa/etc/alde_idak/fitxategia"
    cat "$saioa/etc/alde_idak/fitxategia"' \
    alde_idak "$lana/erroa.tar" "$karpeta" "$saioa_fitxategia" "$idia" "${aldatu[@]}" 2>&1) || egoera=$?
  [ -s "$saioa_fitxategia" ] || huts "no session folder made in $karpeta: $irteera"
  saioa=$(cat "$saioa_fitxategia")
  case $espero in
    bai)
      [ "$egoera" -eq 0 ] || huts "id $idia could not unpack in $karpeta (status $egoera): $irteera"
      [ "$irteera" = "$idia:$idia
$(cat "$lana/erroa/etc/alde_idak/fitxategia")" ] ||
        huts "id $idia's tar -x in $saioa did not leave the tarball's file, its own: $irteera"
      jabea=$(stat -c %u:%g "$saioa")
      [ "$jabea" = "$kanpoko_uid:$kanpoko_gid" ] ||
        huts "$saioa belongs to $jabea, not to id $idia's subordinate ids $kanpoko_uid:$kanpoko_gid"
      ;;
    ez)
      if [ "$egoera" -eq 0 ]; then
        huts "id $idia unpacked in $karpeta, under the 0700 home: the fixture does not reproduce the fault"
      fi
      grep -qF "$saioa: Cannot open: Permission denied" <<<"$irteera" ||
        huts "id $idia's tar -x in $karpeta failed (status $egoera), but not for want of access: $irteera"
      ;;
  esac
done <<TAULA
$aldi_baterakoa|bai
$eraikuntza|ez
$TMPDIR|ez
TAULA

egoera=0
irteera=$(aldi_baterako_karpeta_kendu 2>&1) || egoera=$?
[ "$egoera" -eq 0 ] || huts "aldi_baterako_karpeta_kendu failed (status $egoera): $irteera"
[ ! -e "$aldi_baterakoa" ] || huts "aldi_baterako_karpeta_kendu left $aldi_baterakoa, with id $idia's files"
echo "alde_idak: id $idia of a user namespace ($kanpoko_uid:$kanpoko_gid outside) unpacks in aldi_baterako_karpeta's folder, not in a build under a 0700 home, and aldi_baterako_karpeta_kendu removes its files"
