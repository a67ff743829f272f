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

# debian_ispilua: the Debian archive this machine's apt uses, which is
# known to be reachable; ZERRENDA_DEBIAN_ISPILUA names another.
debian_ispilua() {
  local ispilua=${ZERRENDA_DEBIAN_ISPILUA:-}
  [ -n "$ispilua" ] ||
    ispilua=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
  [ -n "$ispilua" ] || ispilua=$(awk '/^deb / {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
  echo "${ispilua:-http://deb.debian.org/debian}"
}

# dsc_fitxategia OUT_DIR: sets dsc to the source package that eraikuntza.sh
# built in OUT_DIR, and fails when it is not there. paketearen_datuak first.
dsc_fitxategia() {
  dsc=$1/a/${paketea}_$bertsioa.dsc
  [ -f "$dsc" ] || { echo "FAIL: no $dsc: eraikuntza.sh did not build the source package"; exit 1; }
}

# artxiboaren_iturria COMPILER ARCHIVE: the source package, with its
# version, of the archive (libstdc++.a, say) as COMPILER finds it, as
# Static-Built-Using names it: "NAME (= VERSION)".
artxiboaren_iturria() {
  local fitxategia
  fitxategia=$(realpath "$("$1" -print-file-name="$2")")
  dpkg-query -W -f='${source:Package} (= ${source:Version})' "$(dpkg-query -S "$fitxategia" | cut -d: -f1)"
}
