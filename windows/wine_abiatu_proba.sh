#!/usr/bin/env bash
# wine_abiatu_proba.sh ZIP NAME FIXTURE EZ_ABIATU_C: wine_abiatu runs again,
# once, a run in which wine itself could not start, and never a failure of
# the program. wine is made to fail for real by the host library built
# from EZ_ABIATU_C (it says how), preloaded into wine64:
#  - failing the first start only: the notice once, two starts, and the
#    program's run as it should be (FIXTURE's bytes, status 0);
#  - failing every start: the notice once, two starts, status 1;
#  - failing to start another way, which wine reports in the same form:
#    no notice, one start, status 1;
#  - not failing, on a full device (the program's own failure): no notice,
#    one start, status 1, the program's report.
set -euo pipefail
zipa=$1
izena=$2
lagina=$3
ez_abiatu_c=$4
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=exekutagarria_atera.sh
. "$hemen/exekutagarria_atera.sh"
exekutagarria_atera "$zipa" "$izena"
# shellcheck source=wine_deia.sh
. "$hemen/wine_deia.sh"
# The dynamic loader splits LD_PRELOAD at white space and ':', which the
# build tree's path may hold: the library is preloaded by its plain name,
# from its own folder on LD_LIBRARY_PATH, which is split at ':' and ';'
# alone.
# shellcheck source=../test/egiaztapenak/lagungarriak.sh
. "$hemen/../test/egiaztapenak/lagungarriak.sh"
case $lana in
  *[:\;]*) saltatu "the temporary folder $lana holds ':' or ';', which LD_LIBRARY_PATH cannot" ;;
esac
cc -shared -fPIC -o "$lana/zerrenda_ez_abiatu.so" "$ez_abiatu_c"
txarrak=0

# kasua NAME WHEN OUT STATUS STARTS NOTICES: one case; WHEN is
# ZERRENDA_EZ_ABIATU's value ("" for none).
kasua() {
  local izena=$1 noiz=$2 irteera=$3 espero=$4 abiarazpenak=$5 oharrak=$6 egoera=0 n o
  rm -f "$lana/kontua" "$lana/behin"
  wine_abiatu "$irteera" "$lana/errorea" env LD_PRELOAD=zerrenda_ez_abiatu.so LD_LIBRARY_PATH="$lana" \
    ZERRENDA_ABIARAZPENAK="$lana/kontua" ${noiz:+ZERRENDA_EZ_ABIATU="$noiz"} wine "$programa" \
    >"$lana/oharra" || egoera=$?
  n=$(sort -u "$lana/kontua" | wc -l)
  o=$(grep -c -F 'wine itself could not start (err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data: c0000018), before any code of the program'"'"'s ran: run again, once' "$lana/oharra" || true)
  if [ "$egoera" -ne "$espero" ] || [ "$n" -ne "$abiarazpenak" ] || [ "$o" -ne "$oharrak" ]; then
    echo "FAIL: $izena: status $egoera, $n starts, $o notices; expected $espero, $abiarazpenak, $oharrak"
    cat "$lana/oharra"
    od -c "$lana/errorea"
    txarrak=1
    return 0
  fi
  echo "$izena: status $egoera, $n starts, $o notices"
}
kasua "wine fails its first start" "$lana/behin" "$lana/irteera" 0 2 1
if ! cmp -s "$lana/irteera" "$lagina" || [ -s "$lana/errorea" ]; then
  echo "FAIL: run again, the program did not write $lagina alone"
  txarrak=1
fi
kasua "wine fails every start" beti "$lana/irteera" 1 2 1
kasua "wine fails another way" beste "$lana/irteera" 1 1 0
kasua "the program fails on a full device" "" /dev/full 1 1 0
if ! grep -q -F 'raised irteera_akatsa : No space left on device' "$lana/errorea"; then
  echo "FAIL: on a full device, not the program's report:"
  od -c "$lana/errorea"
  txarrak=1
fi
[ "$txarrak" -eq 0 ] || { wine_egunkaria; exit 1; }
