# shellcheck shell=bash
# exekutagarria_atera.sh, sourced: exekutagarria_atera ZIP NAME unzips the
# zip's NAME/erakutsi_zerrenda.exe alone into a new temporary folder, `lana`,
# removed when the calling script exits, and sets `programa` to its path.
exekutagarria_atera() {
  lana=$(mktemp -d)
  trap 'rm -rf "$lana"' EXIT
  unzip -q "$1" "$2/erakutsi_zerrenda.exe" -d "$lana"
  # shellcheck disable=SC2034 # set for the caller
  programa=$lana/$2/erakutsi_zerrenda.exe
}
