#!/usr/bin/env bash
# falta_da.sh WHAT: stands for a check whose tool or library is missing at
# configure time; says so and skips, or under CI fails (saltatu).
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
saltatu "$1 is not installed"
