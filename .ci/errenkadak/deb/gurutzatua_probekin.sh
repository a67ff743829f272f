#!/usr/bin/env bash
# gurutzatua_probekin.sh OUT_DIR ARCH QEMU: the cross build for ARCH with
# its tests (-Pcross, without nocheck), as a porter makes it: buildd.sh in a
# clean root, into OUT_DIR/gurutzatua_probekin/ARCH, the test programs of
# ARCH run by the kernel through binfmt_misc's qemu-user (QEMU's). Every
# test must run and pass: CTest's summary in the build log says so.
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
irteera=$(realpath "$1")
arku=$2
qemu=$3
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

egoera=0
"$hemen/buildd.sh" "$irteera" "gurutzatua_probekin/$arku" "$arku" cross >"$irteera/gurutzatua_probekin.$arku.out" 2>&1 ||
  egoera=$?
if [ "$egoera" -ne 0 ]; then
  grep -m 1 '^FAIL: ' "$irteera/gurutzatua_probekin.$arku.out" || echo "FAIL: the build for $arku with its tests failed (status $egoera)"
  cat "$irteera/gurutzatua_probekin.$arku.out"
  exit 1
fi
cat "$irteera/gurutzatua_probekin.$arku.out"
egunkaria=$irteera/gurutzatua_probekin/$arku/buildd.log
laburpena=$(grep -m 1 -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$egunkaria" || true)
case $laburpena in
  "100% tests passed, 0 tests failed out of "*) ;;
  *) huts_egin "the build for $arku with its tests ran none, or not all passed: '${laburpena:-no summary from CTest}'" "$egunkaria" ;;
esac
if grep -q '^The following tests did not run:' "$egunkaria"; then
  huts_egin "tests did not run in the build for $arku" "$egunkaria"
fi
echo "$arku with its tests under binfmt's qemu-user: $laburpena"
