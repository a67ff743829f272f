# shellcheck shell=bash
# Sourced by the Debian package's row and its steps (bash).

# huts_egin MESSAGE LOG [LINES]: says why the step failed, shows the end of
# the log that tells more (LINES lines, 60 by default), and ends the step
# with status 1.
huts_egin() {
  local mezua=$1 egunkaria=$2 lerroak=${3:-60}
  echo "FAIL: $mezua; the end of $egunkaria:"
  tail -n "$lerroak" "$egunkaria"
  exit 1
}

# paketearen_datuak SOURCE_DIR: sets paketea, bertsioa and arkitektura, the
# source package's name and version as debian/changelog gives them and the
# architecture dpkg builds for, so that no file name is spelled by hand.
# shellcheck disable=SC2034 # set for the caller
paketearen_datuak() {
  paketea=$(dpkg-parsechangelog -l "$1/debian/changelog" -S Source)
  bertsioa=$(dpkg-parsechangelog -l "$1/debian/changelog" -S Version)
  arkitektura=$(dpkg --print-architecture)
}
