#!/usr/bin/env bash
# behar_du_proba.sh: behar_du.sh's own cases, and those of behar_ditu
# (lagungarriak.sh, which behar_du.sh runs) in the rows that call it in
# their own shell. A missing tool and an strace that cannot trace (one that
# fails as strace does where ptrace is refused, first on PATH) both skip,
# with status 77 and a SKIP line that says why (what CTest makes of 77,
# outside CI and under it, is saltatzea_proba.sh's). Tools that are there and
# work run the command, whose status is the result. A row that lacks a
# tool says so in that one line, and nothing else, before it does
# anything; so does the package row, run by hand with every tool there,
# given a BUILD_DIR that the path policy refuses.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
behar_du=$hemen/behar_du.sh
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
proba_hasi

# kasua EXPECTED_STATUS EXPECTED_LINE ARG...: runs behar_du.sh ARG...
kasua() {
  local espero=$1 lerroa=$2 irteera egoera=0
  shift 2
  irteera=$("$behar_du" "$@" 2>&1) || egoera=$?
  if [ "$egoera" -ne "$espero" ] || ! grep -qxF -- "$lerroa" <<<"$irteera"; then
    huts "behar_du.sh $*: status $egoera, expected $espero with the line '$lerroa'; it wrote:"
    echo "$irteera"
  else
    echo "ok: behar_du.sh $*: $lerroa"
  fi
}

ez_dago="zerrenda_ez_dagoen_tresna is not installed"
kasua 77 "SKIP: $ez_dago" zerrenda_ez_dagoen_tresna -- true
kasua 3 "bai" sh -- sh -c 'echo bai; exit 3'

# A tool of root's, off this PATH: said so, not "not installed".
ldconfig_bidea=$(for k in /usr/sbin /sbin; do [ -x "$k/ldconfig" ] && echo "$k/ldconfig" && break; done)
PATH=/usr/bin:/bin kasua 77 "SKIP: ldconfig is root's ($ldconfig_bidea), not on the PATH of $(id -un)" ldconfig -- true

mkdir "$lana/bidea"
cat >"$lana/bidea/strace" <<'STRACE'
#!/bin/sh
echo "strace: test_ptrace_get_syscall_info: PTRACE_TRACEME: Operation not permitted" >&2
exit 1
STRACE
chmod +x "$lana/bidea/strace"
ezin="strace cannot trace here: strace: test_ptrace_get_syscall_info: PTRACE_TRACEME: Operation not permitted"
PATH=$lana/bidea:$PATH kasua 77 "SKIP: $ezin" strace -- true

# lerro_bakarra EXPECTED_STATUS EXPECTED_LINE COMMAND...: runs COMMAND,
# and it says EXPECTED_LINE and nothing else.
lerro_bakarra() {
  local espero=$1 lerroa=$2 irteera egoera=0
  shift 2
  irteera=$("$@" 2>&1) || egoera=$?
  if [ "$egoera" -ne "$espero" ] || [ "$irteera" != "$lerroa" ]; then
    huts "${*##*/}: status $egoera, expected $espero and the one line '$lerroa'; it wrote:"
    echo "$irteera"
  else
    echo "ok: ${*##*/}: $lerroa"
  fi
}

# The rows that call behar_ditu, each on a PATH that holds only bash,
# dirname and realpath, which it runs before: the first tool it needs is
# missing, and it says so, once.
# ROW|ARGUMENT|FIRST TOOL
mkdir "$lana/gutxi"
for tresna in bash dirname realpath; do ln -s "$(command -v "$tresna")" "$lana/gutxi/$tresna"; done
bash_bidea=$(command -v bash)
ci_dir=$hemen/../../.ci/errenkadak
while IFS='|' read -r errenkada argumentua tresna; do
  PATH=$lana/gutxi lerro_bakarra 77 "SKIP: $tresna is not installed" \
    "$bash_bidea" "$ci_dir/$errenkada" ${argumentua:+"$argumentua"}
done <<'ERRENKADAK'
deb.sh||dpkg-source
dist.sh||cmake
bertsioa.sh|trixie|mmdebstrap
ERRENKADAK
# The package row run by hand, every tool there (stand-ins, first on
# PATH), with a BUILD_DIR that CMake cannot take: it says so in the path
# policy's one line, and nothing else, before it does anything.
mkdir "$lana/denak"
for tresna in dpkg-source dpkg-genchanges sbuild mmdebstrap ctest cmake ninja g++ readelf lintian autopkgtest \
  blhc hardening-check valgrind strace stdbuf reprotest dpkg-buildpackage unshare piuparts sudo; do
  ln -s "$(type -P true)" "$lana/denak/$tresna"
done
okerra=$lana/a\\b
zergatik=$(PATH=$lana/denak:$PATH bide_araua cmake "$okerra")
PATH=$lana/denak:$PATH lerro_bakarra 77 "SKIP: $zergatik" "$bash_bidea" "$ci_dir/deb.sh" "$okerra"
[ ! -e "$okerra" ] || huts "deb.sh made $okerra"
hutsik_ez
