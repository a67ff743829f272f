#!/usr/bin/env bash
# gurutzatua.sh SOURCE_DIR OUT_DIR FIXTURE: the package cross-built as
# Debian's cross-build checks build it, from the .dsc that eraikuntza.sh
# left in OUT_DIR, unpacked by dpkg-source -x, for every architecture of
# .ci/taula.txt that this machine's Debian release ships:
#  - dpkg-buildpackage -a ARCH -Pcross,nocheck (and nocheck among the
#    build options) builds the binary package; its program, run under
#    qemu-user with the C library of ARCH that dpkg-shlibdeps needs
#    installed anyway (libc6:ARCH), writes FIXTURE with status 0 and
#    nothing on stderr,
#    and on /dev/full reports the failure once with status 1; it is a
#    dynamic executable (the C library of the system, Policy 10.1) with
#    the C++ runtime linked in; Static-Built-Using names the source
#    packages of the cross compiler's own libstdc++ and libgcc, as
#    dpkg-query -S finds them, and not the native compiler's;
#  - for a little-endian and a big-endian architecture (arm64 and s390x),
#    also with the tests (-Pcross), which the build runs through qemu-user
#    registered in binfmt_misc: an instance of a user namespace's own
#    (binfmt_barruan.sh), nothing registered on this machine. Their .deb
#    must be bit for bit the one built with nocheck. Build-Depends must
#    take GoogleTest of ARCH: without it in dpkg's database (a copy, less
#    libgtest-dev:ARCH and libgmock-dev:ARCH), dpkg-checkbuilddeps -a ARCH
#    finds both missing.
# Nothing is installed: an architecture whose C library (libc6:ARCH, which
# dpkg-shlibdeps needs) or cross compiler is missing is skipped, saying
# what is missing, and so is the build with the tests where the kernel
# gives no binfmt_misc of a user namespace's own. Then it ends with status
# 77 after every other check passed. HOME and TMPDIR are the caller's.
set -euo pipefail
iturburua=$1
irteera=$(realpath "$2")
lagina=$(realpath "$3")
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
paketearen_datuak "$iturburua"
dsc=$irteera/a/${paketea}_$bertsioa.dsc
[ -f "$dsc" ] || { echo "FAIL: no $dsc: eraikuntza.sh did not build the source package"; exit 1; }
[ -c /dev/full ] || { echo "FAIL: no /dev/full here"; exit 1; }
# The architectures this release ships, with their triplets and emulators,
# as the table names them. Their tests are the architectures' rows' to run.
# shellcheck source=../../taula.sh
. "$hemen/../../taula.sh"
taula_irakurri || exit 1
proba_arkitekturak=""
arkitekturak=()
for arkua in "${deb_arkitekturak[@]}"; do
  arkitekturak+=("$arkua ${tripleta[$arkua]} ${qemua[$arkua]}")
done
[ "${#arkitekturak[@]}" -gt 0 ] || { echo "FAIL: .ci/taula.txt names no architecture of this release"; exit 1; }

unset DEB_BUILD_OPTIONS DEB_BUILD_PROFILES MAKEFLAGS MFLAGS MAKELEVEL
lanak=$(nproc)
karpeta=$irteera/gurutzatua
rm -rf "$karpeta"
mkdir -p "$karpeta"
saltatuak=()
laburpena=()
saltatu() {  # saltatu REASON: the check is skipped, and says why
  echo "SKIP: $1"
  saltatuak+=("$1")
}

# libc_eskuragarri ARCH: false only when the archive lists libc6:ARCH, at
# the version of this machine's own, but fails to give its file, as apt
# finds when it fetches it into a folder of the row's (no root needed);
# what apt said goes to ARCH.deskarga.
libc_eskuragarri() {
  local bertsioa
  bertsioa=$(dpkg-query -W -f='${Version}' "libc6:$(dpkg --print-architecture)")
  mkdir -p "$karpeta/$1.libc"
  (cd "$karpeta/$1.libc" && apt-get download "libc6:$1=$bertsioa") >"$karpeta/$1.deskarga" 2>&1 ||
    ! grep -q '^E: Failed to fetch' "$karpeta/$1.deskarga"
}

# instalatua PACKAGE: whether dpkg has PACKAGE (NAME:ARCH) installed.
instalatua() {
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]
}

# eraiki_gurutzatua ARCH DIR LOG PROFILES BUILD_OPTIONS [WRAPPER...]: the
# binary packages for ARCH, from the .dsc unpacked in DIR.
eraiki_gurutzatua() {
  local arkitektura=$1 zuhaitza=$2 egunkaria=$3 profilak=$4 aukerak=$5
  shift 5
  mkdir -p "$(dirname "$zuhaitza")"
  dpkg-source -x "$dsc" "$zuhaitza" >"$egunkaria.dpkg-source" 2>&1 ||
    huts_egin "dpkg-source -x of $(basename "$dsc")" "$egunkaria.dpkg-source"
  mkdir -p "$zuhaitza.tmp"
  if ! (cd "$zuhaitza" && TMPDIR=$zuhaitza.tmp DEB_BUILD_OPTIONS="$aukerak parallel=$lanak" \
    "$@" dpkg-buildpackage -a "$arkitektura" -P"$profilak" -us -uc -B >"$egunkaria" 2>&1); then
    huts_egin "dpkg-buildpackage -a $arkitektura -P$profilak" "$egunkaria"
  fi
}

# egiaztatu_deba ARCH TRIPLET QEMU DEB: the checks of the binary package.
egiaztatu_deba() {
  local arkitektura=$1 tripleta=$2 qemu=$3 deb_fitxategia=$4 ireki programa egoera beharrak
  local artxiboa fitxategia iturri estatiko_eremua natiboa
  [ -f "$deb_fitxategia" ] || { echo "FAIL: no $deb_fitxategia"; ls "$(dirname "$deb_fitxategia")"; exit 1; }
  for eremua in Architecture:"$arkitektura" Multi-Arch:foreign Version:"$bertsioa"; do
    [ "$(dpkg-deb -f "$deb_fitxategia" "${eremua%%:*}")" = "${eremua#*:}" ] ||
      { echo "FAIL: $arkitektura: ${eremua%%:*} is not ${eremua#*:}"; exit 1; }
  done
  case ", $(dpkg-deb -f "$deb_fitxategia" Depends)," in
    *", libc6 "*) ;;
    *) echo "FAIL: $arkitektura: $(basename "$deb_fitxategia") does not depend on libc6"; exit 1 ;;
  esac
  ireki=$(dirname "$deb_fitxategia")/ireki
  rm -rf "$ireki"
  dpkg-deb -x "$deb_fitxategia" "$ireki"
  programa=$ireki/usr/bin/erakutsi_zerrenda
  readelf -l -W "$programa" | grep -q 'Requesting program interpreter' ||
    { echo "FAIL: $arkitektura: the packaged program has no interpreter: it is static"; exit 1; }
  beharrak=$(readelf -d -W "$programa" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' | paste -sd' ')
  case " $beharrak " in
    *" libstdc++.so"* | *" libgcc_s.so"*) echo "FAIL: $arkitektura: the program loads the C++ runtime ($beharrak)"; exit 1 ;;
    *" libc.so.6 "*) ;;
    *) echo "FAIL: $arkitektura: the program does not need libc.so.6 (NEEDED: $beharrak)"; exit 1 ;;
  esac

  # Run under qemu-user with the C library of libc6:ARCH, where the
  # program's interpreter says. Not with -L /usr/TRIPLET: the cross
  # toolchain's loader there reads this machine's /etc/ld.so.cache, which
  # lists libc6:ARCH's libc.so.6, of another build than that loader's (on
  # ppc64el, even a C program then aborts).
  egoera=0
  "$qemu" "$programa" >"$ireki.irteera" 2>"$ireki.akatsak" || egoera=$?
  [ "$egoera" -eq 0 ] || huts_egin "$arkitektura: the program ended with status $egoera under $qemu" "$ireki.akatsak"
  cmp "$ireki.irteera" "$lagina" || { echo "FAIL: $arkitektura: the output is not $lagina"; exit 1; }
  [ ! -s "$ireki.akatsak" ] || huts_egin "$arkitektura: the program wrote to stderr" "$ireki.akatsak"
  egoera=0
  "$qemu" "$programa" >/dev/full 2>"$ireki.akatsak" || egoera=$?
  [ "$egoera" -eq 1 ] || huts_egin "$arkitektura: on /dev/full the status is $egoera, not 1" "$ireki.akatsak"
  printf '\nraised irteera_akatsa : No space left on device\n' | cmp -s - "$ireki.akatsak" ||
    huts_egin "$arkitektura: the report on /dev/full is not the expected one" "$ireki.akatsak"

  # Static-Built-Using: what the cross compiler links in, not what the
  # native one would.
  estatiko_eremua=$(dpkg-deb -f "$deb_fitxategia" Static-Built-Using)
  for artxiboa in libstdc++.a libgcc.a libgcc_eh.a; do
    iturri=$(artxiboaren_iturria "$tripleta-g++" "$artxiboa")
    case ", $estatiko_eremua," in
      *", $iturri,"*) ;;
      *) echo "FAIL: $arkitektura: Static-Built-Using '$estatiko_eremua' does not name $iturri, whence $artxiboa"; exit 1 ;;
    esac
    natiboa=$(artxiboaren_iturria g++ "$artxiboa")
    case ", $estatiko_eremua," in
      *", $natiboa,"*) echo "FAIL: $arkitektura: Static-Built-Using names $natiboa, the native compiler's"; exit 1 ;;
    esac
  done
  echo "$arkitektura: $(basename "$deb_fitxategia"): the output and the report on /dev/full under $qemu;" \
    "Static-Built-Using: $estatiko_eremua"
}

for lerroa in "${arkitekturak[@]}"; do
  read -r arkitektura tripleta qemu <<<"$lerroa"
  hasiera=$SECONDS
  # The cross compiler debian/rules uses (buildtools.mk's CXX) is
  # DEB_HOST_GNU_TYPE-g++, the table's triplet.
  gnu_mota=$(dpkg-architecture -a "$arkitektura" -q DEB_HOST_GNU_TYPE 2>/dev/null)
  [ "$gnu_mota" = "$tripleta" ] ||
    { echo "FAIL: $arkitektura: .ci/taula.txt gives the triplet $tripleta, dpkg $gnu_mota"; exit 1; }
  faltan=()
  command -v "$tripleta-g++" >/dev/null 2>&1 || faltan+=("g++-$tripleta")
  command -v "$qemu" >/dev/null 2>&1 || faltan+=("qemu-user-static")
  [ -d "/usr/$tripleta/lib" ] || faltan+=("libc6-$arkitektura-cross")
  instalatua "libc6:$arkitektura" || faltan+=("libc6:$arkitektura")
  # The C library of ARCH is installed by .ci/instalatu, from the archive.
  # Where the archive lists it but cannot give its file (a mirror that
  # lacks it), no install could help: that is said, not counted as a
  # missing tool.
  if [ "${faltan[*]}" = "libc6:$arkitektura" ] && ! libc_eskuragarri "$arkitektura"; then
    echo "NOTE: $arkitektura is not cross-built here: the archive cannot give libc6:$arkitektura:" \
      "$(grep -m 1 '^E: ' "$karpeta/$arkitektura.deskarga" || true)"
    laburpena+=("$arkitektura: not built here (the archive cannot give libc6:$arkitektura)")
    continue
  fi
  if [ "${#faltan[@]}" -gt 0 ]; then
    saltatu "$arkitektura: not installed: ${faltan[*]}"
    laburpena+=("$arkitektura: skipped")
    continue
  fi
  zuhaitza=$karpeta/$arkitektura/$paketea
  eraiki_gurutzatua "$arkitektura" "$zuhaitza" "$karpeta/$arkitektura/eraikuntza.log" cross,nocheck nocheck env
  if grep -q 'tests passed\|Running tests' "$karpeta/$arkitektura/eraikuntza.log"; then
    huts_egin "$arkitektura: the nocheck build ran the tests" "$karpeta/$arkitektura/eraikuntza.log"
  fi
  deb_fitxategia=$karpeta/$arkitektura/${paketea}_${bertsioa}_$arkitektura.deb
  egiaztatu_deba "$arkitektura" "$tripleta" "$qemu" "$deb_fitxategia"
  laburpena+=("$arkitektura: -Pcross,nocheck built and checked in $((SECONDS - hasiera)) s")

  case " $proba_arkitekturak " in *" $arkitektura "*) ;; *) continue ;; esac
  hasiera=$SECONDS
  # The tests: GoogleTest of ARCH, and a binfmt_misc of the namespace's own.
  if ! beharrak=$(cd "$zuhaitza" && dpkg-checkbuilddeps -a "$arkitektura" -P cross 2>&1); then
    saltatu "$arkitektura with the tests: the build dependencies of $arkitektura are missing: ${beharrak##*: }"
    laburpena+=("$arkitektura: -Pcross skipped")
    continue
  fi
  # GoogleTest must be taken of ARCH, whatever of this machine's is
  # installed: with dpkg's database as this machine's less GoogleTest of
  # ARCH, dpkg-checkbuilddeps must find both packages missing.
  tila=$karpeta/$arkitektura.dpkg-tila
  mkdir -p "$tila"
  cp /var/lib/dpkg/arch "$tila/arch"
  perl -00 -ne "print unless /^Package: (libgtest-dev|libgmock-dev)\n/m && /^Architecture: $arkitektura\n/m" \
    /var/lib/dpkg/status >"$tila/status"
  (cd "$zuhaitza" && dpkg-checkbuilddeps --admindir="$tila" -a "$arkitektura" -P cross) >"$tila.log" 2>&1 || true
  for gtest_paketea in libgtest-dev libgmock-dev; do
    grep -qi "unmet build dependencies:.* $gtest_paketea\( \|\$\)" "$tila.log" ||
      huts_egin "$arkitektura: Build-Depends does not take $gtest_paketea of $arkitektura for -Pcross" "$tila.log"
  done
  # The test programs load the C++ runtime of ARCH from where the system
  # keeps it: qemu-user finds it there without -L, which the tests could
  # not pass on (and under which qemu 7.2's forked children spin).
  if ! instalatua "libstdc++6:$arkitektura"; then
    saltatu "$arkitektura with the tests: not installed: libstdc++6:$arkitektura"
    laburpena+=("$arkitektura: -Pcross skipped")
    continue
  fi
  conf=/usr/lib/binfmt.d/${qemu%-static}.conf
  if [ ! -f "$conf" ]; then
    saltatu "$arkitektura with the tests: no $conf (qemu-user-static or qemu-user-binfmt ships it)"
    laburpena+=("$arkitektura: -Pcross skipped")
    continue
  fi
  izen_eremua=(unshare --user --map-root-user --mount --fork)
  if ! "${izen_eremua[@]}" "$hemen/binfmt_barruan.sh" "$conf" "$(command -v "$qemu")" -- true \
    >"$karpeta/$arkitektura.binfmt" 2>&1; then
    # Not a missing tool: the kernel gives a chroot no user namespace,
    # and so no binfmt_misc of its own (inside another release's row,
    # say); registering a handler for the whole machine is not this row's
    # to do. Said, and not counted as skipped.
    echo "NOTE: $arkitektura with the tests is not run here: no binfmt_misc of a user namespace's own:" \
      "$(head -n 1 "$karpeta/$arkitektura.binfmt")"
    laburpena+=("$arkitektura: -Pcross not run here (no binfmt_misc of a user namespace's own)")
    continue
  fi
  proba_zuhaitza=$karpeta/$arkitektura-probak/$paketea
  proba_egunkaria=$karpeta/$arkitektura-probak/eraikuntza.log
  eraiki_gurutzatua "$arkitektura" "$proba_zuhaitza" "$proba_egunkaria" cross "" \
    "${izen_eremua[@]}" "$hemen/binfmt_barruan.sh" "$conf" "$(command -v "$qemu")" --
  grep -q '^100% tests passed, 0 tests failed out of [1-9]' "$proba_egunkaria" ||
    huts_egin "$arkitektura: the build with the tests did not run them all, passing" "$proba_egunkaria"
  proba_deba=$karpeta/$arkitektura-probak/${paketea}_${bertsioa}_$arkitektura.deb
  egiaztatu_deba "$arkitektura" "$tripleta" "$qemu" "$proba_deba"
  if ! berdinak_dira "$deb_fitxategia" "$proba_deba" 100; then
    echo "FAIL: $arkitektura: the build with the tests gives another .deb than the nocheck one"
    exit 1
  fi
  laburpena+=("$arkitektura: -Pcross, $(grep -o 'tests passed, 0 tests failed out of [0-9]*' "$proba_egunkaria" | tail -n 1) under binfmt's qemu; the same .deb; in $((SECONDS - hasiera)) s")
done

printf '%s\n' "${laburpena[@]}"
if [ "${#saltatuak[@]}" -gt 0 ]; then
  exit 77
fi
