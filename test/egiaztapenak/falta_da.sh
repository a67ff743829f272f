#!/usr/bin/env bash
# falta_da.sh WHAT: stands for a check whose tool or library is missing at
# configure time; says so and exits 77, which CTest counts as skipped.
echo "SKIP: $1 is not installed"
exit 77
