#!/usr/bin/env bash
# stdbuf.sh OUT_DIR: the packaged program, a dynamic executable, under
# stdbuf with each buffering mode for stdout and stderr. stdbuf preloads a
# library that changes the streams' buffering before main runs; the
# program must still hand each piece to the system in a write of its own
# (23 to stdout in a normal run) and, with stdout on /dev/full, write its
# report to stderr in exactly one write. Writes are counted by strace.
set -euo pipefail
irteera=$(realpath "$1")
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
programa=$irteera/ireki/usr/bin/erakutsi_zerrenda
[ -x "$programa" ] || { echo "FAIL: no $programa: eraikuntza.sh did not unpack it"; exit 1; }
[ -c /dev/full ] || { echo "FAIL: no /dev/full here"; exit 1; }
karpeta=$irteera/stdbuf
rm -rf "$karpeta"
mkdir -p "$karpeta"

# idazketak LOG FD: the write calls to FD that strace logged in LOG.
idazketak() {
  grep -c "^write($2," "$1" || true
}

for modua in -o0 -oL -o4096 -e0 -eL -e4096; do
  ona=$karpeta/ona$modua.strace
  txarra=$karpeta/txarra$modua.strace
  egoera=0
  strace -o "$ona" -e trace=write stdbuf "$modua" "$programa" >"$karpeta/irteera" 2>"$karpeta/akatsak" ||
    egoera=$?
  [ "$egoera" -eq 0 ] || huts_egin "stdbuf $modua: a normal run ended with status $egoera" "$karpeta/akatsak"
  egoera=0
  strace -o "$txarra" -e trace=write stdbuf "$modua" "$programa" >/dev/full 2>"$karpeta/txostena" ||
    egoera=$?
  [ "$egoera" -eq 1 ] || huts_egin "stdbuf $modua: on /dev/full the status is $egoera, not 1" "$txarra"
  irteera_idazketak=$(idazketak "$ona" 1)
  txosten_idazketak=$(idazketak "$txarra" 2)
  echo "stdbuf $modua: $irteera_idazketak writes to stdout in a normal run;" \
    "$txosten_idazketak write to stderr on /dev/full"
  [ "$irteera_idazketak" -eq 23 ] || huts_egin "stdbuf $modua: $irteera_idazketak writes to stdout, not 23" "$ona"
  [ "$txosten_idazketak" -eq 1 ] ||
    huts_egin "stdbuf $modua: the report took $txosten_idazketak writes, not 1" "$txarra"
  [ "$(idazketak "$ona" 2)" -eq 0 ] || huts_egin "stdbuf $modua: a normal run wrote to stderr" "$ona"
  printf '\nraised irteera_akatsa : No space left on device\n' | cmp -s - "$karpeta/txostena" ||
    huts_egin "stdbuf $modua: the report on /dev/full is not the expected one" "$karpeta/txostena"
done
