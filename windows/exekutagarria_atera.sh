# shellcheck shell=bash
# exekutagarria_atera.sh, sourced: exekutagarria_atera ZIP NAME unzips the
# zip's NAME/erakutsi_zerrenda.exe alone into a new temporary folder, `lana`,
# removed when the calling script exits, and sets `programa` to its path.
# That folder becomes the working folder: the test's own, in the build
# tree, may be one whose path wine cannot name (bide_araua wine), and then
# wine says so on the program's standard error.
exekutagarria_atera() {
  lana=$(mktemp -d)
  trap 'rm -rf "$lana"' EXIT
  unzip -q "$1" "$2/erakutsi_zerrenda.exe" -d "$lana"
  cd "$lana" || exit 1
  # shellcheck disable=SC2034 # set for the caller
  programa=$lana/$2/erakutsi_zerrenda.exe
}
