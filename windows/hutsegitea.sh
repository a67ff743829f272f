#!/usr/bin/env bash
# hutsegitea.sh ZIP NAME STDOUT TEXT HODI_ITXIA: runs the zip's executable
# under wine with a standard output that refuses the first write, and checks
# the run ends as the program says it does: status 1, and on standard error
# exactly "\r\nraised irteera_akatsa : TEXT\r\n" (stderr is in text mode).
# STDOUT is one of
#   betea      /dev/full;
#   ostalaria  a host pipe whose reader has exited before the run;
#   windows    a pipe made by CreatePipe whose read end is closed before
#              the run, set up by the Windows program HODI_ITXIA, which
#              hands on the child's standard error and exit code.
set -euo pipefail
zipa=$1
izena=$2
irteera=$3
testua=$4
hodi_itxia=$5
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=exekutagarria_atera.sh
. "$hemen/exekutagarria_atera.sh"
exekutagarria_atera "$zipa" "$izena"
# shellcheck source=wine_deia.sh
. "$hemen/wine_deia.sh"

egoera=0
case $irteera in
  betea)
    wine_abiatu /dev/full "$lana/errorea" wine "$programa" || egoera=$?
    ;;
  ostalaria)
    # A FIFO opened for reading and writing, then for writing, and its
    # first descriptor closed: when the run starts, the pipe has a writer
    # and no reader, and no process is waited for. (A reader that exits,
    # waited for by `wait $!`, failed now and then under load: bash had
    # already reaped it.)
    mkfifo "$lana/hodia"
    exec {bietara}<>"$lana/hodia"
    exec {hodia}>"$lana/hodia"
    exec {bietara}<&-
    wine_abiatu - "$lana/errorea" wine "$programa" 1>&"$hodia" || egoera=$?
    exec {hodia}>&-
    ;;
  windows)
    (cd "$lana/$izena" && wine_abiatu "$lana/errorea" "$lana/hodi_itxia" wine "$hodi_itxia" erakutsi_zerrenda.exe) ||
      egoera=$?
    if [ -s "$lana/hodi_itxia" ]; then
      echo "FAIL: $(basename "$hodi_itxia") could not run the program (status $egoera):"
      cat "$lana/hodi_itxia"
      echo "The program's standard error:"
      od -c "$lana/errorea"
      wine_egunkaria
      exit 1
    fi
    ;;
  *)
    echo "FAIL: no standard output named '$irteera'"
    exit 2
    ;;
esac

# hutsa_erakutsi MESSAGE: the failure, with all the run left to read: its
# status, its whole standard error, and what wine's own processes wrote.
hutsa_erakutsi() {
  echo "FAIL: $1"
  echo "Status $egoera; standard error:"
  od -c "$lana/errorea"
  wine_egunkaria
  exit 1
}
printf '\r\nraised irteera_akatsa : %s\r\n' "$testua" >"$lana/espero"
cmp -s "$lana/errorea" "$lana/espero" || hutsa_erakutsi "standard error is not the report of '$testua'"
[ "$egoera" -eq 1 ] || hutsa_erakutsi "status $egoera, expected 1"
echo "stdout $irteera: status 1, report: raised irteera_akatsa : $testua"
