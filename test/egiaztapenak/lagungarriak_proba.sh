#!/usr/bin/env bash
# lagungarriak_proba.sh: the shared helpers' own cases. berdinak_dira tells
# equal files from files that differ; huts_egin fails with the end of the
# log; etxea_eraikuntzan puts HOME, the XDG folders and TMPDIR under the
# folder it is given, and makes them; deskriptoreak_itxi closes all but the
# standard streams.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
lana=$(mktemp -d)
trap 'rm -rf "$lana"' EXIT
huts() { echo "FAIL: $*"; exit 1; }

printf 'bat\n' >"$lana/a"
printf 'bat\n' >"$lana/b"
printf 'bi\n' >"$lana/c"
berdinak_dira "$lana/a" "$lana/b" || huts "berdinak_dira: two equal files differ"
if berdinak_dira "$lana/a" "$lana/c" >"$lana/ezberdinak" 2>&1; then
  huts "berdinak_dira: two files that differ are the same"
fi

printf 'lehena\nbigarrena\nazkena\n' >"$lana/egunkaria"
egoera=0
irteera=$(huts_egin "zerbait" "$lana/egunkaria" 2) || egoera=$?
[ "$egoera" -eq 1 ] || huts "huts_egin: status $egoera, expected 1"
[ "$irteera" = "FAIL: zerbait; the end of $lana/egunkaria:
bigarrena
azkena" ] || huts "huts_egin wrote: $irteera"

(
  etxea_eraikuntzan "$lana/eraikuntza"
  for aldagaia in HOME TMPDIR XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME; do
    case ${!aldagaia} in "$lana/eraikuntza/"*) ;; *) huts "etxea_eraikuntzan: $aldagaia=${!aldagaia}" ;; esac
  done
  # The two folders it makes, by the paths it was asked for.
  for karpeta in "$lana/eraikuntza/etxea" "$lana/eraikuntza/tmp"; do
    [ -d "$karpeta" ] || huts "etxea_eraikuntzan made no $karpeta"
  done
)
# deskriptoreak_itxi leaves the standard streams alone: descriptors 7 and
# 12, opened here, are not inherited by what the shell starts next.
irekiak=$(
  exec 7>"$lana/zazpi" 12>"$lana/hamabi"
  deskriptoreak_itxi
  ls /proc/self/fd
)
for fd in 7 12; do
  ! grep -qx "$fd" <<<"$irekiak" || huts "deskriptoreak_itxi left descriptor $fd open"
done
for fd in 0 1 2; do
  grep -qx "$fd" <<<"$irekiak" || huts "deskriptoreak_itxi closed descriptor $fd"
done
echo "lagungarriak.sh: berdinak_dira, huts_egin, etxea_eraikuntzan and deskriptoreak_itxi as they say"
