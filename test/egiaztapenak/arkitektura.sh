#!/usr/bin/env bash
# arkitektura.sh SOURCE_DIR BUILD_DIR ARCH TRIPLET QEMU: cross-builds the
# project for one Debian architecture with g++-TRIPLET (release, warnings as
# errors, GoogleTest built for the target) in BUILD_DIR, runs its unit,
# end-to-end and sweep tests under QEMU, and counts the program's writes.
#
# BUILD_DIR is configured afresh each time, so nothing of an earlier
# configuration carries over; ninja rebuilds only what changed. A lock keeps
# two test builds from working in the same tree at once.
#
# The tests are linked statically, as the program is: under qemu-i386 7.2 a
# dynamically linked i386 process that forks hangs in the child (or, with
# rseq off, crashes there) before it can exec, so no test that starts the
# program could run. A static child forks and execs normally.
set -euo pipefail
source_dir=$1
build_dir=$2
arch=$3
tripleta=$4
qemu=$5

if [ ! -f /usr/src/googletest/CMakeLists.txt ]; then
  echo "SKIP: googletest is not installed"
  exit 77
fi

mkdir -p "$(dirname "$build_dir")"
exec 9>"$build_dir.lock"
flock 9

hasiera=$SECONDS
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! cmake -S "$source_dir" -B "$build_dir" -G Ninja --fresh \
  --toolchain "$source_dir/cmake/gnu-cross.cmake" \
  -DZERRENDA_TRIPLETA="$tripleta" -DZERRENDA_QEMU="$qemu" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  -DCMAKE_EXE_LINKER_FLAGS=-static >"$log" 2>&1 9>&-; then
  cat "$log"
  exit 1
fi
# The build's own parallelism, one tree at a time. The lock's descriptor
# stays out of the children, so that a stray one cannot hold the tree.
cmake --build "$build_dir" 9>&-
ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j 2 9>&-

# The program's bytes on this architecture, write by write: the same 265
# bytes in 23 write calls as everywhere. strace sees the emulator's write
# calls, which are the program's own.
programa=$build_dir/src/erakutsi_zerrenda
lagina=$source_dir/test/data/irteera.txt
emaitza="$(wc -c <"$lagina") bytes"
if command -v strace >/dev/null 2>&1; then
  out=$(mktemp -d)
  trap 'rm -f "$log"; rm -rf "$out"' EXIT
  strace -f -qq -o "$out/strace" -e trace=write "$qemu" "$programa" >"$out/stdout" 9>&-
  cmp "$out/stdout" "$lagina"
  idazketak=$(grep -c 'write(' "$out/strace")
  if [ "$idazketak" -ne 23 ]; then
    echo "FAIL: $arch: $idazketak write calls, not 23:"
    cat "$out/strace"
    exit 1
  fi
  emaitza="$emaitza in $idazketak write calls"
else
  "$qemu" "$programa" 9>&- | cmp - "$lagina"
fi
echo "$arch ($("$tripleta-g++" -dumpfullversion)): $emaitza, $((SECONDS - hasiera)) s"
