#!/usr/bin/env bash
# gurutzatua_probekin.sh SOURCE_DIR OUT_DIR FIXTURE ARCH QEMU: ARCH's cross
# build with its tests (-Pcross, without nocheck), as a porter makes it,
# and its checks: gurutzatua.sh, the test programs of ARCH run by the
# kernel through binfmt_misc's qemu-user (QEMU's). It is ARCH's one cross
# build: its package is the nocheck build's, as the native builds show.
#
# The kernel needs a binfmt_misc handler for ARCH's programs that works in
# a clean root: one with the F flag, whose emulator the kernel opened when
# it was registered. Where there is one (qemu-user-static's, on a machine
# that registered it), it is used. Otherwise, as root (or through sudo,
# for a user who may use it without a password), the step registers one of
# its own for the build: qemu-user-static's own line for ARCH
# (/usr/lib/binfmt.d), under a name of this run's own, so that nothing
# else's is touched, with binfmt_misc mounted first if it is not; and
# removes it when it ends, however it ends, and unmounts what it mounted.
# Another user, with no handler, cannot run the step (saltatu).
set -euo pipefail
arku=$4
qemu=$5
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
binfmt=/proc/sys/fs/binfmt_misc
izena=${qemu%-static}
lerroa_fitxategia=/usr/lib/binfmt.d/$izena.conf

# erabilgarria NAME: whether binfmt_misc's handler NAME is on, with F.
erabilgarria() {
  [ -f "$binfmt/$1" ] && grep -qx enabled "$binfmt/$1" && grep -q '^flags:.*F' "$binfmt/$1"
}

# erroz COMMAND...: COMMAND as root.
erroz() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -n "$@"; fi
}
muntatua=
gurea=
askatu() {
  # shellcheck disable=SC2016 # expanded by the shell that root runs
  if [ -n "$gurea" ] && [ -f "$binfmt/$gurea" ]; then erroz sh -c 'echo -1 >"$1"' askatu "$binfmt/$gurea"; fi
  if [ -n "$muntatua" ]; then erroz umount "$binfmt"; fi
}
trap askatu EXIT
trap 'exit 143' TERM INT

if erabilgarria "$izena"; then
  echo "binfmt_misc: this machine's handler $izena, flags $(sed -n 's/^flags: //p' "$binfmt/$izena")"
elif [ "$(id -u)" -ne 0 ] && ! sudo -n true 2>/dev/null; then
  saltatu "the kernel has no binfmt_misc handler $izena with the F flag for $arku's test programs, and only root may register one (update-binfmts --enable $izena, from binfmt-support), which this user may not be through sudo"
else
  [ -f "$lerroa_fitxategia" ] || { echo "FAIL: no $lerroa_fitxategia: qemu-user-static gives no handler for $arku"; exit 1; }
  if [ ! -f "$binfmt/register" ]; then
    erroz mount -t binfmt_misc binfmt_misc "$binfmt" || { echo "FAIL: binfmt_misc cannot be mounted at $binfmt here"; exit 1; }
    muntatua=1
  fi
  # The line's name field, the first, is this run's; the F flag is asked
  # for whatever the line has.
  gurea=zerrenda-$(basename "${ZERRENDA_ALDI:?the temporary folder of the row}" | tr -c 'A-Za-z0-9\n' -)-$arku
  lerroa=$(grep -m 1 '^:' "$lerroa_fitxategia")
  lerroa=":$gurea:${lerroa#:*:}"
  case ${lerroa##*:} in *F*) ;; *) lerroa+=F ;; esac
  # shellcheck disable=SC2016 # expanded by the shell that root runs
  erroz sh -c 'printf "%s\n" "$1" >"$2"' erregistratu "$lerroa" "$binfmt/register"
  erabilgarria "$gurea" || { echo "FAIL: the handler $gurea did not take"; cat "$binfmt/$gurea"; exit 1; }
  echo "binfmt_misc: a handler of this step's own, $gurea, from $lerroa_fitxategia${muntatua:+ (binfmt_misc mounted for it)}"
fi

"$hemen/gurutzatua.sh" "$@" cross
