#!/usr/bin/env bash
# bench_run.sh SOURCE_DIR: runs bench/run with 3 timing runs and checks that
# it printed a table with a row for each of the six programs.
set -euo pipefail
table=$(RUNS=3 "$1/bench/run")
echo "$table"
rows=$(($(grep -c '^| ' <<<"$table") - 1))  # less the header
[ "$rows" -eq 6 ] || { echo "FAIL: $rows table rows, expected 6"; exit 1; }
