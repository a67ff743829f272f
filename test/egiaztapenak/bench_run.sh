#!/usr/bin/env bash
# bench_run.sh SOURCE_DIR BUILD_DIR: runs bench/run over BUILD_DIR's programs
# with 3 timing runs and checks that it printed a table with a row for each
# of the six programs.
set -euo pipefail
taula=$(RUNS=3 "$1/bench/run" "$2")
echo "$taula"
errenkadak=$(($(grep -c '^| ' <<<"$taula") - 1))  # less the header
[ "$errenkadak" -eq 6 ] || { echo "FAIL: $errenkadak table rows, expected 6"; exit 1; }
