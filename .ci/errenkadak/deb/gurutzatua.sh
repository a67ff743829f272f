#!/usr/bin/env bash
# gurutzatua.sh SOURCE_DIR OUT_DIR FIXTURE ARCH QEMU [PROFILES]: the cross
# build for ARCH by buildd.sh (-Pcross,nocheck, or PROFILES, in a clean
# root with the cross toolchain that sbuild adds) into
# OUT_DIR/gurutzatua/ARCH, and its checks, of what is the package's own,
# not what the architecture rows test:
#  - with nocheck, no test ran; without it (gurutzatua_probekin.sh's build,
#    whose test programs the kernel runs under qemu-user), every test ran
#    and passed, as CTest's summary in the log says, none left out;
#  - the .deb is of ARCH, Multi-Arch: foreign, of this version, depends on
#    libc6, and its program is a dynamic executable (the C library of the
#    system) with the C++ runtime linked in;
#  - Static-Built-Using names the cross toolchain's libstdc++ and libgcc
#    source packages, at the version the archive gives them;
#  - it installs: apt (mmdebstrap --variant=extract) takes what it
#    depends on for ARCH from the archive, at versions that meet its
#    Depends, into a root of its own (in the row's temporary folder,
#    ZERRENDA_ALDI), and dpkg installs the package there; the program
#    installed there, run under QEMU (qemu-user, -L that root), writes
#    FIXTURE, the 265 bytes, with status 0 and nothing on stderr.
# An ARCH whose build found the archive refusing its C library (buildd.sh's
# status 3: a file the archive lists and does not serve) was not built. No
# change to the project mends that, and failing for it would fail every
# run while the archive is so: the step says so, naming the file, and
# writes it to OUT_DIR/gurutzatua/ARCH.ukatua, which the row's summary
# names (deb.sh), under CI too.
set -euo pipefail
iturburua=$1
irteera=$(realpath "$2")
lagina=$(realpath "$3")
arku=$4
qemu=$5
profilak=${6:-cross,nocheck}
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
paketearen_datuak "$iturburua"
karpeta=$irteera/gurutzatua
banaketa_ezarri
ispilua=$(debian_ispilua)
if [ "$(id -u)" -eq 0 ]; then mm_modua=root; else mm_modua=unshare; fi
behar_ditu mmdebstrap "$qemu"
mkdir -p "$karpeta"
dsc_fitxategia "$irteera"
egoera=0
"$hemen/buildd.sh" "$irteera" "gurutzatua/$arku" "$arku" "$profilak" >"$karpeta/$arku.out" 2>&1 || egoera=$?
case $egoera in
  0) head -n 1 "$karpeta/$arku.out"; tail -n 1 "$karpeta/$arku.out" ;;
  3)
    grep -m 1 '^REFUSED: ' "$karpeta/$arku.out" | sed 's/^REFUSED: //' >"$karpeta/$arku.ukatua"
    echo "$arku: not built: $(cat "$karpeta/$arku.ukatua")"
    exit 0
    ;;
  *)
    # buildd.sh's own "FAIL: " line first, then the rest of what it said.
    grep -m 1 '^FAIL: ' "$karpeta/$arku.out" || echo "FAIL: the build for $arku failed (status $egoera)"
    cat "$karpeta/$arku.out"
    exit 1
    ;;
esac
deb_fitxategia=$karpeta/$arku/${paketea}_${bertsioa}_$arku.deb
[ -f "$deb_fitxategia" ] || { echo "FAIL: no $deb_fitxategia"; ls "$karpeta/$arku"; exit 1; }
for eremua in Architecture:"$arku" Multi-Arch:foreign Version:"$bertsioa"; do
  [ "$(dpkg-deb -f "$deb_fitxategia" "${eremua%%:*}")" = "${eremua#*:}" ] ||
    { echo "FAIL: $arku: ${eremua%%:*} is not ${eremua#*:}"; exit 1; }
done
case ", $(dpkg-deb -f "$deb_fitxategia" Depends)," in
  *", libc6 "*) ;;
  *) echo "FAIL: $arku: $(basename "$deb_fitxategia") does not depend on libc6"; exit 1 ;;
esac
egunkaria=$karpeta/$arku/buildd.log
case ,$profilak, in
  *,nocheck,*) probarik_ez "$egunkaria" "$arku: the nocheck build" ;;
  *) probak_denak "$egunkaria" "$arku's build with the tests" ;;
esac

estatiko_eremua=$(dpkg-deb -f "$deb_fitxategia" Static-Built-Using)
espero=$(static_built_using "$karpeta/$arku/${paketea}_${bertsioa}_$arku.buildinfo" "$arku" | paste -sd, | sed 's/,/, /g')
if [ -z "$espero" ] || [ "$estatiko_eremua" != "$espero" ]; then
  echo "FAIL: $arku: Static-Built-Using is '$estatiko_eremua', not the cross toolchain's '$espero'"
  exit 1
fi

# Installed into a root of ARCH of its own: apt (through mmdebstrap)
# takes the packages it depends on for ARCH from the archive and
# unpacks them there (nothing of ARCH can run their scripts here); each
# of its Depends must be met by them, at their versions; and dpkg
# installs the package into that root.
erroa=${ZERRENDA_ALDI:?the temporary folder of the row}/$arku.erroa
rm -rf "$erroa"
mapfile -t baldintzak < <(dpkg-deb -f "$deb_fitxategia" Depends | tr ',' '\n' | sed 's/^ *//; s/ *$//')
# As another user than root, the root is made in a user namespace, as a
# tarball, and unpacked here as this user's own files, which dpkg --root
# can then change.
helburua=$erroa
[ "$mm_modua" = root ] || helburua=$erroa.tar
if ! TMPDIR=$ZERRENDA_ALDI mmdebstrap --mode="$mm_modua" --variant=extract --architectures="$arku" --quiet --skip=cleanup/apt/cache \
  --include="$(printf '%s\n' "${baldintzak[@]}" | sed 's/ .*//' | paste -sd,)" \
  "$banaketa" "$helburua" "$ispilua" >"$erroa.log" 2>&1; then
  huts_egin "$arku: the archive does not give what the package depends on for $arku: $(lehen_akatsa "$erroa.log")" "$erroa.log"
fi
if [ "$mm_modua" != root ]; then
  mkdir -p "$erroa"
  tar -x -C "$erroa" --no-same-owner --exclude=./dev -f "$helburua"
  rm -f "$helburua"
fi
for baldintza in "${baldintzak[@]}"; do
  izena=${baldintza%% *}
  bertsioa_hor=$(for f in "$erroa/var/cache/apt/archives/${izena}_"*"_$arku.deb"; do
    [ -f "$f" ] && dpkg-deb -f "$f" Version; done | head -n 1)
  [ -n "$bertsioa_hor" ] || { echo "FAIL: $arku: apt took no $izena for $arku"; exit 1; }
  case $baldintza in
    *'('*)
      behar=${baldintza#*(}
      read -r eragilea behar <<<"${behar%)}"
      dpkg --compare-versions "$bertsioa_hor" "$eragilea" "$behar" ||
        { echo "FAIL: $arku: $izena $bertsioa_hor does not meet '$baldintza'"; exit 1; }
      ;;
  esac
done
# dpkg looks for ldconfig and start-stop-daemon, in /usr/sbin, off a user's PATH.
if ! PATH=$PATH:/usr/sbin:/sbin dpkg --root="$erroa" --log=/dev/null --force-depends --force-not-root -i "$deb_fitxategia" >"$erroa.dpkg" 2>&1; then
  huts_egin "$arku: dpkg could not install the package into a root of $arku" "$erroa.dpkg"
fi
[ "$(dpkg-query --admindir="$erroa/var/lib/dpkg" -W -f='${db:Status-Status}' "$paketea:$arku")" = installed ] ||
  huts_egin "$arku: dpkg does not hold the package installed" "$erroa.dpkg"
# Where the C library's files are under /usr alone (Debian 13's, merged
# /usr), an extracted root has no /lib: base-files, which makes the links,
# is not among what the package depends on. They are made as it makes
# them, so that the program's interpreter (/lib/ld-linux-...) is there.
for karpeta in bin sbin lib lib32 lib64 libx32; do
  if [ ! -e "$erroa/$karpeta" ] && [ ! -L "$erroa/$karpeta" ] && [ -d "$erroa/usr/$karpeta" ]; then
    ln -s "usr/$karpeta" "$erroa/$karpeta"
  fi
done
# qemu-user looks for the program's interpreter under -L's root first, but
# the kernel follows a link there from this machine's root: the root's
# absolute links (/lib64/ld64.so.2 -> /lib/powerpc64le-linux-gnu/...)
# are made to point into it, so that nothing of ARCH on this machine is
# taken instead.
find "$erroa" -type l -lname '/*' -print0 | while IFS= read -r -d '' lotura; do
  ln -sfn "$erroa$(readlink "$lotura")" "$lotura"
done
programa=$erroa/usr/bin/erakutsi_zerrenda
readelf -l -W "$programa" | grep -q 'Requesting program interpreter' ||
  { echo "FAIL: $arku: the packaged program has no interpreter: it is static"; exit 1; }
"$hemen/../../../test/egiaztapenak/cxx_runtime_lotura.sh" readelf "$programa"
egoera=0
"$qemu" -L "$erroa" "$programa" >"$erroa.irteera" 2>"$erroa.akatsak" || egoera=$?
[ "$egoera" -eq 0 ] || huts_egin "$arku: the installed program ended with status $egoera under $qemu" "$erroa.akatsak"
cmp "$erroa.irteera" "$lagina" || { echo "FAIL: $arku: the output is not $lagina"; exit 1; }
[ ! -s "$erroa.akatsak" ] || huts_egin "$arku: the program wrote to stderr" "$erroa.akatsak"
rm -rf "$erroa"
echo "$arku: installed beside $(printf '%s\n' "${baldintzak[@]}" | paste -sd\;), $(wc -c <"$erroa.irteera") bytes as $(basename "$lagina") under $qemu;" \
  "Static-Built-Using: $estatiko_eremua"
