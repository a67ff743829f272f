#!/usr/bin/env bash
# windows.sh SOURCE_DIR FIXTURE: builds the Windows executable with
# mingw-w64 and runs it under wine. Its stdout stays in text mode, so each
# line feed reaches a file as CR LF: the bytes must equal FIXTURE, and a
# full device must still give the report and status 1.
set -euo pipefail
source_dir=$1
fixture=$2
export WINEDEBUG=-all
cd "$source_dir"
cmake --workflow --preset mingw >/dev/null
exe=build/mingw/src/erakutsi_zerrenda.exe
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

wine "$exe" --help >"$out/stdout" 2>"$out/stderr"
cmp "$out/stdout" "$fixture"
[ ! -s "$out/stderr" ] || { echo "FAIL: stderr not empty"; cat "$out/stderr"; exit 1; }

status=0
wine "$exe" >/dev/full 2>"$out/stderr" || status=$?
[ "$status" -eq 1 ] || { echo "FAIL: status $status on a full device"; exit 1; }
printf '\r\nraised irteera_akatsa : No space left on device\r\n' | cmp - "$out/stderr"
echo "Windows: $(wc -c <"$fixture") bytes as expected, status 1 on a full device"
