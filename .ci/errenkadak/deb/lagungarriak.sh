# shellcheck shell=bash
# Sourced by the Debian package's row and its steps, and by the release
# row (bash).

# The helpers every check shares: huts_egin, etxea_eraikuntzan,
# berdinak_dira.
# shellcheck source=../../../test/egiaztapenak/lagungarriak.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../../../test/egiaztapenak/lagungarriak.sh"

# paketearen_datuak SOURCE_DIR: sets paketea, bertsioa and arkitektura, the
# source package's name and version as debian/changelog gives them and the
# architecture dpkg builds for, so that no file name is spelled by hand.
# shellcheck disable=SC2034 # set for the caller
paketearen_datuak() {
  paketea=$(dpkg-parsechangelog -l "$1/debian/changelog" -S Source)
  bertsioa=$(dpkg-parsechangelog -l "$1/debian/changelog" -S Version)
  arkitektura=$(dpkg --print-architecture)
}

# erabiltzaile_izen_eremua LOG: whether this user may make a user
# namespace with its subordinate ids mapped (unshare --user --map-auto), as
# mmdebstrap's and autopkgtest's unshare modes do; what unshare said goes
# to LOG. Where the kernel refuses the namespace (in a chroot, say),
# unshare fails but the child it starts to map the ids is left behind,
# blocked, holding unshare's output open. So the try runs in a session of
# its own, whose leftovers are then killed, and writes to a file, not
# through a pipe that would wait for that child.
erabiltzaile_izen_eremua() {
  local saioa egoera=0
  setsid unshare --user --map-auto --map-root-user true >"$1" 2>&1 &
  saioa=$!
  wait "$saioa" || egoera=$?
  kill -KILL -- "-$saioa" 2>/dev/null || true
  return "$egoera"
}

# banaketa_ezarri: sets banaketa, the Debian release this machine runs
# (debian_bertsioa), whose roots the steps make and build in; where
# nothing names one, the step fails, saying so.
# shellcheck disable=SC2034 # set for the caller
banaketa_ezarri() {
  # shellcheck disable=SC2119 # this machine's os-release
  banaketa=$(debian_bertsioa) || {
    echo "FAIL: neither ZERRENDA_BERTSIOA nor /etc/os-release names the Debian release this machine runs"
    exit 1
  }
}

# debian_ispilua: the Debian archive this machine's apt uses, which is
# known to be reachable; ZERRENDA_DEBIAN_ISPILUA names another.
debian_ispilua() {
  local ispilua=${ZERRENDA_DEBIAN_ISPILUA:-}
  [ -n "$ispilua" ] ||
    ispilua=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
  [ -n "$ispilua" ] || ispilua=$(awk '/^deb / {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
  echo "${ispilua:-http://deb.debian.org/debian}"
}

# dsc_fitxategia OUT_DIR: sets dsc to the source package that iturria.sh
# built in OUT_DIR, and fails when it is not there. paketearen_datuak first.
dsc_fitxategia() {
  dsc=$1/iturria/${paketea}_$bertsioa.dsc
  [ -f "$dsc" ] || { echo "FAIL: no $dsc: iturria.sh did not build the source package"; exit 1; }
}

# lehen_akatsa LOG: the first line of LOG that says what went wrong, for
# the step's "FAIL: " line and so for the matrix's table: a tool's error
# (tar's, sbuild's "E: ", dpkg's, make's, a compiler's), a lintian tag of
# error, warning or information (the row fails on each), a test that
# failed, piuparts' or autopkgtest's verdict.
# The whole LOG says more; with no such line, its last line.
lehen_akatsa() {
  local lerroa
  lerroa=$(grep -m 1 -E '^E: |^[WI]: [a-z0-9.+-]+( [a-z]+)?: [a-z]|^[a-z0-9_.+-]+: .*([Ee]rror|[Cc]annot|denied|[Ff]ailed|not found)|^FAIL|\[  FAILED  \]|^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*\*\*\*|^[0-9m.]+s ERROR: |^badpkg: |^[a-z0-9_-]+ +(FAIL|FLAKY)' "$1" || true)
  [ -n "$lerroa" ] || lerroa=$(tail -n 1 "$1")
  # CTest's line of a test, without the dots that pad it; a test's own
  # "FAIL: " once, as the caller says it.
  sed 's/ \.\.\.*\**/ /; s/  */ /g; s/^ //; s/^FAIL: //' <<<"$lerroa"
}

# ctest_egunkaria LOG: what CTest's summary in LOG says, the one reader of
# it (a package build's tests are run by dh_auto_test inside the build's
# root, and only its log comes out): sets ctest_laburpena to its line
# "N% tests passed, N tests failed out of N" (empty when there is none),
# and ctest_ez_ibiliak to the tests it lists under "The following tests did
# not run:" (each skipped or disabled one), "NAME (WHY)", as CTest gives
# them.
ctest_egunkaria() {
  ctest_laburpena=$(grep -m 1 -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$1" || true)
  mapfile -t ctest_ez_ibiliak < <(sed -n '/^The following tests did not run:/,/^[^[:space:]]/ s/^[[:space:]]\+[0-9]\+ - //p' "$1")
}

# probak_denak LOG WHAT [NOT_RUN]: the build whose log is LOG (WHAT names
# it) ran its tests and passed them all, none left out, as CTest's own
# summary there says (ctest_egunkaria), and says so: "WHAT: SUMMARY".
# NOT_RUN, a pattern, is the one test that must not run (a step whose point
# is that skip): then it, and it alone, did not run. Otherwise the step
# fails (not to be called in a $(...), where huts_egin would end only that
# subshell).
probak_denak() {
  local ez_ibiliak
  ctest_egunkaria "$1"
  case $ctest_laburpena in
    "100% tests passed, 0 tests failed out of "[1-9]*) ;;
    *) huts_egin "$2 did not pass them all: '${ctest_laburpena:-no summary from CTest}'" "$1" ;;
  esac
  ez_ibiliak=$(printf '%s, ' "${ctest_ez_ibiliak[@]}")
  ez_ibiliak=${ez_ibiliak%, }
  if [ -z "${3:-}" ]; then
    [ "${#ctest_ez_ibiliak[@]}" -eq 0 ] || huts_egin "tests did not run in $2: $ez_ibiliak" "$1"
  else
    # shellcheck disable=SC2053 # NOT_RUN is a pattern
    if [ "${#ctest_ez_ibiliak[@]}" -ne 1 ] || [[ ${ctest_ez_ibiliak[0]} != $3 ]]; then
      huts_egin "in $2, the test $3, and it alone, must not run; did not run: ${ez_ibiliak:-none}" "$1"
    fi
  fi
  echo "$2: $ctest_laburpena"
}

# probarik_ez LOG WHAT: the build whose log is LOG (WHAT names it), made
# with nocheck, ran no test: CTest's summary is not in its log. Otherwise
# the step fails.
probarik_ez() {
  ctest_egunkaria "$1"
  [ -z "$ctest_laburpena" ] || huts_egin "$2 ran the tests" "$1"
}

# artxiboak_ukatua LOG ARCH: whether LOG, apt's, shows the archive
# refusing a file of ARCH's C library (libc6 or libc6-dev) that it lists:
# the line of its answer is printed. No change to the project mends that.
artxiboak_ukatua() {
  grep -m 1 -E "Failed to fetch .*/libc6(-dev)?_[^/ ]*_$2\.deb .*404" "$1"
}

# static_built_using BUILDINFO [ARCH]: the Static-Built-Using that the C++
# runtime's archives give, one a line, "NAME (= VERSION)": the source
# package and version, as the archive gives them, of libstdc++-N-dev and
# libgcc-N-dev, N being the major version of the build's g++. For this
# machine's architecture, as the .buildinfo's Installed-Build-Depends says
# the build's root held them; for another ARCH, of the cross toolchain's
# libstdc++-N-dev-ARCH-cross and libgcc-N-dev-ARCH-cross, which that list
# leaves out (crossbuild-essential is no Build-Depends), at the version
# apt takes from the same archive.
static_built_using() {
  local izena bertsio iturria n
  if [ -z "${2:-}" ]; then
    sed -n '/^Installed-Build-Depends:/,/^[^ ]/p' "$1" |
      sed -n 's/^ \(\(libstdc++\|libgcc\)-[0-9]*-dev\) (= \([^)]*\)).*/\1 \3/p'
  else
    n=$(sed -n 's/^ g++-\([0-9]*\) (= .*/\1/p' "$1")
    for izena in "libstdc++-$n-dev-$2-cross" "libgcc-$n-dev-$2-cross"; do
      echo "$izena $(apt-cache show --no-all-versions "$izena" | sed -n 's/^Version: //p')"
    done
  fi | while read -r izena bertsio; do
    iturria=$(apt-cache show "$izena=$bertsio" | sed -n 's/^Source: //p' | head -n 1)
    case $iturria in
      '') echo "$izena (= $bertsio)" ;;
      *'('*) bertsio=${iturria#*(} && echo "${iturria%% *} (= ${bertsio%)})" ;;
      *) echo "$iturria (= $bertsio)" ;;
    esac
  done | LC_ALL=C sort -u
}
