#!/usr/bin/env bash
# windows.sh SOURCE_DIR FIXTURE: builds the Windows executable with
# mingw-w64 and runs it under wine. Its stdout stays in text mode, so each
# line feed reaches a file as CR LF: the bytes must equal FIXTURE, and a
# full device must still give the report and status 1.
#
# wine keeps its state in a prefix, which it makes on first use and fills
# (some 700 MB) under HOME. Here the prefix and wine's HOME both live in the
# build tree, the prefix is made by wineboot with its chatter kept in a log,
# and the menu builder, which would write desktop entries, is turned off.
set -euo pipefail
source_dir=$1
fixture=$2
cd "$source_dir"
cmake --workflow --preset mingw >/dev/null
exe=build/mingw/src/erakutsi_zerrenda.exe

wine_dir=$source_dir/build/mingw/wine
wine_koti=$wine_dir/home  # wine's HOME, in the build tree
export HOME=$wine_koti
export WINEPREFIX=$wine_dir/prefix
export XDG_CONFIG_HOME=$wine_koti/.config XDG_DATA_HOME=$wine_koti/.local/share XDG_CACHE_HOME=$wine_koti/.cache
export WINEDEBUG=-all
export WINEDLLOVERRIDES=winemenubuilder.exe=d
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  rm -rf "$wine_dir"
  mkdir -p "$wine_koti"
  if ! wineboot --init >"$wine_dir/wineboot.log" 2>&1; then
    echo "FAIL: wineboot could not make the prefix:"
    cat "$wine_dir/wineboot.log"
    exit 1
  fi
  wineserver --wait
fi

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
