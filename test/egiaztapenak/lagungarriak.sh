# shellcheck shell=bash
# lagungarriak.sh, sourced (bash): the helpers that the checks' scripts,
# the matrix's rows and the Windows tests share. A script finds it from its
# own folder, which every script of the project names the same way:
#   hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# (BASH_SOURCE, not $0, so that it holds in a sourced file too).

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
etxea_eraikuntzan() {
  local etxea=$1/etxea
  export HOME=$etxea TMPDIR=$1/tmp
  export XDG_CONFIG_HOME=$etxea/.config XDG_CACHE_HOME=$etxea/.cache XDG_DATA_HOME=$etxea/.local/share
  mkdir -p "$etxea" "$TMPDIR"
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

# ci_da: whether this run is CI's (CI set to true, 1 or yes, as CI services
# set it). Under CI every tool has been installed, so a check that cannot
# run is a fault of the run, not of the machine.
ci_da() {
  case "${CI:-}" in true | TRUE | True | 1 | yes) return 0 ;; *) return 1 ;; esac
}

# saltatu REASON: ends a check that cannot run here. Outside CI it is
# skipped: "SKIP: REASON" and status 77, which CTest counts as skipped.
# Under CI it fails at once, saying why, with status 1.
saltatu() {
  if ci_da; then
    echo "FAIL: under CI nothing may skip, and this would: $1"
    exit 1
  fi
  echo "SKIP: $1"
  exit 77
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
