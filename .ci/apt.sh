# shellcheck shell=bash
# apt.sh: apt-get as .ci/instalatu and .ci/run call it (sourced by both).

# apt_get ARG...: apt-get without questions, as root or through sudo;
# without either, the packages in $faltan are named, and the script ends 1.
apt_get() {
  local baimena=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || { echo "$0: needs root (or sudo) to install: ${faltan[*]}" >&2; exit 1; }
    baimena=(sudo)
  fi
  "${baimena[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@"
}

# taularen_irakurlea: the table's reader, python3 with tomllib (.ci/taula.py),
# installed from apt where it is missing, as on a bare Debian. It comes
# before anything else, since the table says what else to install and
# which rows there are.
taularen_irakurlea() {
  ! python3 -c 'import tomllib' >/dev/null 2>&1 || return 0
  faltan=(python3)
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends python3 >/dev/null
}
