# shellcheck shell=bash
# lagungarriak.sh, sourced (bash): the helpers that the checks' scripts,
# the matrix's rows and the Windows tests share. A script finds it from its
# own folder, which every script of the project names the same way:
#   hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# (BASH_SOURCE, not $0, so that it holds in a sourced file too).

# The path policy: which paths each tool cannot take (bide_araua).
# shellcheck source=../../ezarpenak/bide_araua.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../ezarpenak/bide_araua.sh"

# proba_hasi: the start of a test script that goes on past a failure, to
# name every one: a temporary folder of its own, in lana, removed when the
# script ends however it ends; huts MESSAGE then says a failure in a
# "FAIL: " line and counts it, and hutsik_ez, at the end, is true when it
# was never called. (A script whose first failure ends it defines a huts of
# its own.)
proba_hasi() {
  lana=$(mktemp -d)
  trap 'rm -rf -- "$lana"' EXIT
  huts_kopurua=0
}
huts() {
  echo "FAIL: $*"
  huts_kopurua=$((huts_kopurua + 1))
}
hutsik_ez() {
  [ "$huts_kopurua" -eq 0 ]
}

# huts_egin MESSAGE LOG [LINES]: says why the step failed, shows the end of
# the log that tells more (LINES lines, 60 by default), and ends the script
# with status 1.
huts_egin() {
  local mezua=$1 egunkaria=$2 lerroak=${3:-60}
  echo "FAIL: $mezua; the end of $egunkaria:"
  tail -n "$lerroak" "$egunkaria"
  exit 1
}

# etxea_eraikuntzan DIR: HOME, the XDG folders and TMPDIR under DIR
# (DIR/etxea, DIR/tmp), made and exported, so that none of the tools a row
# runs writes the user's home or the shared temporary folder.
# The temporary folder the caller had is kept, in ZERRENDA_TMPDIR_JATORRIZKOA,
# for aldi_baterako_karpeta.
# Where DIR/tmp is a TMPDIR that GCC's link-time optimiser cannot take
# (bide_araua lto: DIR's path holds a quote, a backquote, a space...),
# TMPDIR is a folder of the run's own under that one instead, which
# etxea_kendu removes: the caller calls it when it ends, however it ends.
etxea_eraikuntzan() {
  local etxea=$1/etxea tmp=$1/tmp zergatik
  export ZERRENDA_TMPDIR_JATORRIZKOA=${ZERRENDA_TMPDIR_JATORRIZKOA:-${TMPDIR:-/tmp}}
  if bide_araua lto "$tmp" >/dev/null; then
    if zergatik=$(bide_araua lto "$ZERRENDA_TMPDIR_JATORRIZKOA"); then
      saltatu "$zergatik"
    fi
    tmp=$(mktemp -d "$ZERRENDA_TMPDIR_JATORRIZKOA/zerrenda-tmp.XXXXXXXXXX")
    etxearen_tmp=$tmp
  fi
  export HOME=$etxea TMPDIR=$tmp
  export XDG_CONFIG_HOME=$etxea/.config XDG_CACHE_HOME=$etxea/.cache XDG_DATA_HOME=$etxea/.local/share
  mkdir -p "$etxea" "$TMPDIR"
}
# etxea_kendu: removes the TMPDIR that etxea_eraikuntzan made outside DIR,
# if it made one.
etxea_kendu() {
  [ -z "${etxearen_tmp:-}" ] || rm -rf --one-file-system "$etxearen_tmp"
}

# sarrera_ukatua PATH: whether a user who is neither PATH's owner nor of its
# group (as the subordinate ids of a user namespace are) may be kept from
# reaching PATH: the one line that says which folder, and why, is printed
# when one of PATH's folders, itself or one above it, is not open to
# others (no x bit for them), or when reprotest's testbed cannot take PATH
# (bide_araua testbed).
sarrera_ukatua() {
  local bidea karpeta modua
  bidea=$(realpath -m "$1")
  bide_araua testbed "$bidea" && return 0
  karpeta=$bidea
  while :; do
    if [ -e "$karpeta" ]; then
      modua=$(stat -L -c %a "$karpeta")
      if [ $((8#$modua & 1)) -eq 0 ]; then
        echo "$karpeta is mode $(printf '%04o' "$((8#$modua))") and the build runs under subordinate ids that cannot enter it"
        return 0
      fi
    fi
    [ "$karpeta" != / ] || return 1
    karpeta=$(dirname "$karpeta")
  done
}

# aldi_baterako_karpeta NAME: makes this run's own temporary folder, for the
# work that a user namespace's subordinate ids must reach (a clean root, a
# build session, a testbed) or that a tool cannot take at a path with a
# space: NAME.XXXXXXXXXX in the temporary folder the caller had
# (ZERRENDA_TMPDIR_JATORRIZKOA, kept by etxea_eraikuntzan, else TMPDIR,
# else /tmp), mode 0755 whatever the umask, so that those ids may enter
# it. The sources' own path is left as it is. Sets aldi_baterakoa; the
# caller removes it (aldi_baterako_karpeta_kendu) when it ends, however it
# ends. Where no such folder can be had, it says so in one line, which folder,
# why and what the user can do, and the check ends there (saltatu: under
# CI, failed).
aldi_baterako_karpeta() {
  local oinarria=${ZERRENDA_TMPDIR_JATORRIZKOA:-${TMPDIR:-/tmp}} zergatik karpeta
  if zergatik=$(sarrera_ukatua "$oinarria/x"); then
    saltatu "$zergatik: set TMPDIR to a folder that every user may enter, such as /tmp"
  fi
  if ! karpeta=$(mktemp -d "$oinarria/$1.XXXXXXXXXX" 2>&1); then
    saltatu "no folder can be made in $oinarria (${karpeta#mktemp: }): set TMPDIR to a folder that every user may enter, such as /tmp"
  fi
  aldi_baterakoa=$karpeta
  chmod 0755 "$aldi_baterakoa"
}

# aldi_baterako_karpeta_kendu: removes aldi_baterako_karpeta's folder. What
# a user namespace left there belongs to subordinate ids, which only such a
# namespace may remove when this user is not root.
# Where the kernel gives no user namespace (a chroot) none was made, and
# none is asked for: unshare --map-auto would leave its mapping helper
# waiting there for good.
aldi_baterako_karpeta_kendu() {
  [ -n "${aldi_baterakoa:-}" ] && [ -d "$aldi_baterakoa" ] || return 0
  rm -rf --one-file-system "$aldi_baterakoa" 2>/dev/null && return 0
  if [ "$(id -u)" -ne 0 ] && unshare --user true 2>/dev/null &&
    unshare --user --map-auto --map-root-user rm -rf --one-file-system "$aldi_baterakoa" 2>/dev/null; then
    return 0
  fi
  rm -rf --one-file-system "$aldi_baterakoa"
}

# alde_idak_ditu: whether /etc/subuid and /etc/subgid give this user a
# range of subordinate ids.
alde_idak_ditu() {
  local izena
  izena=$(id -un)
  grep -q "^$izena:" /etc/subuid 2>/dev/null && grep -q "^$izena:" /etc/subgid 2>/dev/null
}

# alde_idekin FILE COMMAND...: runs COMMAND where /etc/subuid and
# /etc/subgid give this user a range of subordinate ids, as the id maps of
# a user namespace need (sbuild's, unshare --map-auto): this user's own;
# or, for root with none, 1000000:65536, above any account's id, written to
# FILE and bound over both files in a mount namespace of COMMAND's own, so
# that /etc stays as it was. Another user with none gets status 1, and
# COMMAND does not run.
alde_idekin() {
  local fitxategia=$1
  shift
  if alde_idak_ditu; then
    "$@"
  elif [ "$(id -u)" -eq 0 ]; then
    echo "$(id -un):1000000:65536" >"$fitxategia"
    # shellcheck disable=SC2016 # expanded by the shell inside
    unshare --mount sh -c 'mount --bind "$1" /etc/subuid && mount --bind "$1" /etc/subgid && shift && exec "$@"' \
      alde_idekin "$fitxategia" "$@"
  else
    echo "$(id -un) has no subordinate ids in /etc/subuid and /etc/subgid" >&2
    return 1
  fi
}

# muntaketak FOLDER...: the mount points at each FOLDER or under it, one a
# line, the deepest first, so that they can be unmounted in that order.
# /proc/self/mounts writes a space in a path as \040, a tab as \011, a
# newline as \012 and a backslash as \134: FOLDER is matched in that form,
# and each mount point is printed as its path.
muntaketak() {
  local k m
  for k in "$@"; do
    k=${k//\\/\\134} k=${k// /\\040} k=${k//$'\t'/\\011} k=${k//$'\n'/\\012}
    K=$k awk '$2 == ENVIRON["K"] || index($2, ENVIRON["K"] "/") == 1 {print $2}' /proc/self/mounts
  done | LC_ALL=C sort -ru | while read -r m; do printf '%b\n' "${m//\\/\\0}"; done
}

# berdinak_dira A B [LINES]: whether the files A and B hold the same bytes.
# When they do not, diffoscope shows where they differ (its first LINES
# lines, 200 by default), or a line says that it would, where it is not
# installed; the caller says what failed.
berdinak_dira() {
  if cmp -- "$1" "$2"; then
    return 0
  fi
  if command -v diffoscope >/dev/null 2>&1; then
    diffoscope --text - "$1" "$2" | head -n "${3:-200}" || true
  else
    echo "diffoscope is not installed: it would show where the two differ"
  fi
  return 1
}

# debian_bertsioa [OS_RELEASE]: this machine's Debian release, its
# codename, as every part of the gate takes it: ZERRENDA_BERTSIOA where it
# is set (the matrix's own tests name a release so), else VERSION_CODENAME
# of OS_RELEASE (/etc/os-release by default). Status 1, and nothing
# printed, where neither names one.
debian_bertsioa() {
  local izena=${ZERRENDA_BERTSIOA:-}
  if [ -z "$izena" ] && [ -r "${1:-/etc/os-release}" ]; then
    # shellcheck disable=SC1090,SC1091 # the system's file, read as it means to be
    izena=$(. "${1:-/etc/os-release}" && echo "${VERSION_CODENAME:-}")
  fi
  [ -n "$izena" ] || return 1
  echo "$izena"
}

# geldialdia: the arguments of a CTest run inside a matrix's row that
# end its tests a minute before the row's own limit (--stop-time, at the
# row's end that .ci/errenkada exports as ZERRENDA_ERRENKADA_AMAIERA,
# seconds since the epoch), so that a test that hangs is ended, and named,
# by its own CTest while the row still runs; none outside a row.
geldialdia() {
  [ -n "${ZERRENDA_ERRENKADA_AMAIERA:-}" ] || return 0
  echo --stop-time
  date -d "@$((ZERRENDA_ERRENKADA_AMAIERA - 60))" +%H:%M:%S
}

# lanak: the jobs a build or a check may run at once: its row's share of
# the cores, CMAKE_BUILD_PARALLEL_LEVEL where the matrix sets it for the
# row (with CTEST_PARALLEL_LEVEL, for the row's CTest runs), else every
# core.
lanak() {
  echo "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
}

# abiatu COMMAND...: COMMAND in the background, as many at once as this
# check may run (lanak); the caller waits for them.
abiatu() {
  local gehiena
  gehiena=$(lanak)
  while [ "$(jobs -rp | wc -l)" -ge "$gehiena" ]; do wait -n || true; done
  "$@" &
}

# karakterea_egin CASE: sets karakterea to CASE's bytes, as printf's %b
# reads them (not through $(...), which would drop a newline).
# shellcheck disable=SC2034 # set for the caller
karakterea_egin() { printf -v karakterea '%b' "$1"; }

# saltatu REASON: ends a check that cannot run here: "SKIP: REASON" and
# status 77. Where the check is declared, CTest is told what 77 is: a skip
# outside CI, a failure under it (ezarpenak/saltatzea.cmake).
saltatu() {
  echo "SKIP: $1"
  exit 77
}

# behar_ditu TOOL...: whether every TOOL is on PATH and can work here;
# where one is not, the check ends there and then (saltatu), saying which
# is missing (or installed for root alone) or why it cannot: "SKIP: ..."
# and status 77. A row calls it in its own shell, not in a $(...), whose end would not
# be the row's; a command line, through behar_du.sh.
# strace is there but cannot trace where ptrace is refused (a container
# without CAP_SYS_PTRACE, a user namespace, a Yama policy): it must trace a
# run of true, else its own message is the reason.
behar_ditu() {
  local tresna karpeta eragozpena
  for tresna in "$@"; do
    if ! command -v "$tresna" >/dev/null 2>&1; then
      # A tool installed for root alone (piuparts, in /usr/sbin) is there,
      # but not on another user's PATH: that is the reason, not its absence.
      for karpeta in /usr/sbin /sbin /usr/local/sbin; do
        [ ! -x "$karpeta/$tresna" ] || saltatu "$tresna is root's ($karpeta/$tresna), not on the PATH of $(id -un)"
      done
      saltatu "$tresna is not installed"
    fi
    if [ "$tresna" = strace ] && ! eragozpena=$(strace -qq -o /dev/null true 2>&1); then
      saltatu "strace cannot trace here: $(head -n 1 <<<"$eragozpena")"
    fi
  done
}

# deskriptoreak_itxi: closes every descriptor of this shell but the
# standard streams (and bash's own, 255 and up), so that what it starts
# inherits nothing of whoever started it (CTest, mmdebstrap's hooks). A
# command that takes the next free descriptor for a shell's redirection
# (mmdebstrap's "cat >&N") fails under dash once N is 10 or more.
deskriptoreak_itxi() {
  local fd
  # /proc/self is the process that reads it, this shell (a subshell too),
  # whichever PID namespace /proc was mounted in.
  for fd in /proc/self/fd/*; do
    fd=${fd##*/}
    case $fd in
      0 | 1 | 2 | *[!0-9]* | '') ;;
      *) [ "$fd" -ge 255 ] || eval "exec $fd>&-" 2>/dev/null || true ;;
    esac
  done
}
