#!/usr/bin/env bash
# buildd.sh unshare|chroot BUILDD_TAR DSC OUT_DIR [ARCH [PROFILES [BUILD_OPTIONS]]]:
# builds the binary packages of DSC as Debian's buildds build them: in a
# clean root unpacked from BUILDD_TAR (mmdebstrap --variant=buildd: the
# essential packages, apt and build-essential) into which only the
# Build-Depends are installed, as a user who is not root, without network
# and with HOME pointing nowhere. For ARCH (this machine's by default), with
# the build profiles PROFILES and DEB_BUILD_OPTIONS as BUILD_OPTIONS. The
# .deb, .buildinfo and .changes files go to OUT_DIR (made anew), the log to
# OUT_DIR/buildd.log, which says first which way was taken:
#  unshare: sbuild --chroot-mode=unshare, its configuration, logs and
#           temporary root in OUT_DIR (SBUILD_CONFIG, so no ~/.sbuildrc is
#           read). Its user namespace maps a subordinate id range of this
#           user; where /etc/subuid gives root none, one is given through a
#           file bound over /etc/subuid and /etc/subgid in a mount
#           namespace of the build's own, and /etc stays as it was.
#  chroot:  as root, where the kernel refuses a user namespace (in a
#           chroot): the same tarball unpacked in OUT_DIR, entered by
#           chroot in a mount namespace of its own, the Build-Depends
#           installed by apt-get build-dep of the .dsc (for another ARCH
#           with crossbuild-essential-ARCH, libc-dev:ARCH and
#           libstdc++-dev:ARCH, which sbuild adds),
#           then dpkg-buildpackage run as user sbuild in a network
#           namespace of its own (only lo), HOME=/sbuild-nonexistent.
set -euo pipefail
modua=$1
tarra=$(realpath "$2")
dsc=$(realpath "$3")
irteera=$4
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
natiboa=$(dpkg --print-architecture)
arkitektura=${5:-$natiboa}
profilak=${6:-}
aukerak=${7:-}
banaketa=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")

rm -rf "$irteera"
mkdir -p "$irteera"
irteera=$(realpath "$irteera")
egunkaria=$irteera/buildd.log
unset DEB_BUILD_OPTIONS DEB_BUILD_PROFILES MAKEFLAGS MFLAGS MAKELEVEL

unshare_bidez() {
  local konf=$irteera/sbuild.conf idak=$irteera/subid erabiltzailea agindua
  mkdir -p "$irteera/tmp" "$irteera/egunkariak" "$irteera/emaitza"
  cat >"$konf" <<EOF
\$chroot_mode = 'unshare';
\$unshare_tmpdir_template = '$irteera/tmp/sbuild.XXXXXXXXXX';
\$log_dir = '$irteera/egunkariak';
\$build_dir = '$irteera/emaitza';
\$build_user = 'sbuild';
\$run_lintian = 0;
\$run_piuparts = 0;
\$run_autopkgtest = 0;
\$apt_upgrade = 0;
\$apt_distupgrade = 0;
1;
EOF
  agindua=(sbuild --chroot="$tarra" --dist="$banaketa" --nolog --host="$arkitektura" --no-source
    --verbose ${profilak:+--profiles="$profilak"} "$dsc")
  erabiltzailea=$(id -un)
  echo "buildd.sh: sbuild --chroot-mode=unshare over $(basename "$tarra"), for $arkitektura${profilak:+ with profiles $profilak}"
  if grep -q "^$erabiltzailea:" /etc/subuid 2>/dev/null && grep -q "^$erabiltzailea:" /etc/subgid 2>/dev/null; then
    echo "buildd.sh: the subordinate ids of $erabiltzailea in /etc/subuid and /etc/subgid"
    SBUILD_CONFIG=$konf TMPDIR=$irteera/tmp DEB_BUILD_OPTIONS=$aukerak "${agindua[@]}" || return
  else
    # A range above any account's id, given to this build alone.
    echo "$erabiltzailea:1000000:65536" >"$idak"
    echo "buildd.sh: the subordinate ids $(cut -d: -f2,3 "$idak") of $erabiltzailea, bound over /etc/subuid and /etc/subgid for this build"
    # shellcheck disable=SC2016 # expanded by the shell inside
    SBUILD_CONFIG=$konf TMPDIR=$irteera/tmp DEB_BUILD_OPTIONS=$aukerak unshare --mount sh -c \
      'mount --bind "$1" /etc/subuid && mount --bind "$1" /etc/subgid && shift && exec "$@"' \
      buildd "$idak" "${agindua[@]}" || return
  fi
  find "$irteera/emaitza" -maxdepth 1 -type f \( -name '*.deb' -o -name '*.buildinfo' -o -name '*.changes' \) \
    -exec mv -t "$irteera" {} +
}

chroot_bidez() {
  local erroa=$irteera/erroa iturria barrua
  echo "buildd.sh: the kernel gives no user namespace here; an equivalent root: $(basename "$tarra")" \
    "unpacked and entered by chroot, for $arkitektura${profilak:+ with profiles $profilak}"
  mkdir -p "$erroa"
  tar -x -C "$erroa" --same-owner -f "$tarra"
  cp /etc/resolv.conf "$erroa/etc/resolv.conf"
  echo 'sbuild:x:990:990:Debian source builder:/sbuild-nonexistent:/bin/sh' >>"$erroa/etc/passwd"
  echo 'sbuild:x:990:' >>"$erroa/etc/group"
  iturria=$(basename "$dsc" .dsc)
  mkdir -p "$erroa/build"
  dcmd cp "$dsc" "$erroa/build/"
  chown -R 990:990 "$erroa/build"
  # Inside a mount namespace of its own, whose mounts end with it: /proc,
  # a devpts of its own instance for the tests' terminal, nothing else.
  # shellcheck disable=SC2016 # expanded by the shell inside
  barrua='
    set -eu
    erroa=$1 arkitektura=$2 natiboa=$3 profilak=$4 aukerak=$5 iturria=$6
    mount --make-rprivate / 2>/dev/null || true
    mount -t proc proc "$erroa/proc"
    mkdir -p "$erroa/dev/pts"
    mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$erroa/dev/pts"
    rm -f "$erroa/dev/ptmx" && ln -s pts/ptmx "$erroa/dev/ptmx"
    c() { chroot "$erroa" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
    if [ "$arkitektura" != "$natiboa" ]; then
      c dpkg --add-architecture "$arkitektura"
      c apt-get update -q
      c apt-get satisfy -y -q --no-install-recommends \
        "crossbuild-essential-$arkitektura:$natiboa, libc-dev:$arkitektura, libstdc++-dev:$arkitektura"
    else
      c apt-get update -q
    fi
    c apt-get build-dep -y -q --no-install-recommends -a "$arkitektura" \
      -o APT::Build-Profiles="${profilak//,/ }" "/build/$iturria.dsc"
    chroot --userspec=sbuild:sbuild "$erroa" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/sbuild-nonexistent \
      sh -c "cd /build && dpkg-source -x $iturria.dsc pakete-iturria"
    # The build: no network but lo, as sbuild does it.
    exec unshare --net sh -c "ip link set lo up 2>/dev/null || true
      exec chroot --userspec=sbuild:sbuild \"$erroa\" /usr/bin/env -i HOME=/sbuild-nonexistent \
        PATH=/usr/bin:/bin LC_ALL=C.UTF-8 DEB_BUILD_OPTIONS=\"$aukerak\" \
        sh -c \"cd /build/pakete-iturria && cat /proc/net/dev | sed -n \\\"s/^ *\\\\([a-z0-9]*\\\\):.*/network interface: \\\\1/p\\\" && id && echo HOME=\\\$HOME && dpkg-buildpackage -us -uc -B -a $arkitektura ${profilak:+-P$profilak}\""
  '
  unshare --mount --propagation unchanged --fork bash -c "$barrua" buildd "$erroa" "$arkitektura" "$natiboa" \
    "$profilak" "$aukerak" "$iturria" </dev/null || return
  find "$erroa/build" -maxdepth 1 -type f \( -name '*.deb' -o -name '*.buildinfo' -o -name '*.changes' \) \
    -exec mv -t "$irteera" {} +
  rm -rf --one-file-system "$erroa"
}

egoera=0
case $modua in
  unshare) unshare_bidez >"$egunkaria" 2>&1 || egoera=$? ;;
  chroot) chroot_bidez >"$egunkaria" 2>&1 || egoera=$? ;;
  *) echo "usage: $0 unshare|chroot BUILDD_TAR DSC OUT_DIR [ARCH [PROFILES [BUILD_OPTIONS]]]" >&2; exit 2 ;;
esac
head -n 2 "$egunkaria"
if [ "$egoera" -ne 0 ]; then
  if ukoa=$(artxiboak_ukatua "$egunkaria" "$arkitektura"); then
    echo "REFUSED: the archive lists the C library of $arkitektura but does not serve it: $ukoa"
    exit 3
  fi
  huts_egin "the build for $arkitektura failed (status $egoera)" "$egunkaria"
fi
ls "$irteera"/*.deb >/dev/null 2>&1 || huts_egin "the build for $arkitektura made no .deb" "$egunkaria"
echo "buildd.sh: built in $SECONDS s: $(find "$irteera" -maxdepth 1 -name '*.deb' -printf '%f\n' | sort | paste -sd' ')"
