#!/usr/bin/env bash
# instalatu_proba.sh: .ci/instalatu on a release that cannot give every
# package the table names, over a small table (ZERRENDA_TAULA) and
# stand-ins of apt-get and apt-cache, first on PATH, that play such a
# release and write down each install: each package apt cannot give is
# said in one line, with apt's reason and what provides that name there,
# and the rest is installed all the same; a name apt then gives under
# another package's is said too.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
erroa=$(realpath "$hemen/../..")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
proba_hasi

cat >"$lana/taula.toml" <<'TAULA'
row = [{ name = "bat", limit = 60, packages = ["zerrenda-ez-dagoena", "zerrenda-badagoena"], command = "true" }]
TAULA
mkdir "$lana/bin"
# apt-get: -s install fails, as apt does, for a list that holds the
# package it has not; install writes down what it is given.
cat >"$lana/bin/apt-get" <<'TRESNA'
#!/bin/sh
case " $* " in
  *" -s "*" zerrenda-ez-dagoena "*) echo "E: Unable to locate package zerrenda-ez-dagoena" >&2; exit 100 ;;
  *" -s "*) exit 0 ;;
  *" install "*) echo "$*" >>"$ZERRENDA_PROBA_LANA/instalatu.log" ;;
esac
TRESNA
cat >"$lana/bin/apt-cache" <<'TRESNA'
#!/bin/sh
printf 'Package: %s\nReverse Depends: \nReverse Provides: \nzerrenda-berria 1.0\n' "$2"
TRESNA
cp "$lana/bin/apt-get" "$lana/bin/sudo"
chmod +x "$lana/bin/apt-get" "$lana/bin/apt-cache" "$lana/bin/sudo"

egoera=0
PATH=$lana/bin:$PATH ZERRENDA_PROBA_LANA=$lana ZERRENDA_TAULA=$lana/taula.toml \
  bash "$erroa/.ci/instalatu" bat </dev/null >"$lana/stdout" 2>"$lana/stderr" || egoera=$?
[ "$egoera" -eq 0 ] || huts "instalatu ended $egoera:"$'\n'"$(cat "$lana/stderr")"
grep -qxF "$erroa/.ci/instalatu: this release cannot give zerrenda-ez-dagoena (Unable to locate package zerrenda-ez-dagoena); what provides that name here: zerrenda-berria" "$lana/stderr" ||
  huts "the package apt cannot give is not said so:"$'\n'"$(cat "$lana/stderr")"
grep -qE "^install .* zerrenda-badagoena$" "$lana/instalatu.log" 2>/dev/null ||
  huts "the package apt can give was not installed:"$'\n'"$(cat "$lana/instalatu.log" 2>/dev/null)"
! grep -q "zerrenda-ez-dagoena" "$lana/instalatu.log" 2>/dev/null || huts "apt was asked for the package it cannot give"
# The stand-in installs nothing: dpkg holds no package of that name.
grep -qxF "$erroa/.ci/instalatu: this release gives zerrenda-badagoena under another name: ?" "$lana/stderr" ||
  huts "a name that dpkg does not hold after the install is not said:"$'\n'"$(cat "$lana/stderr")"

hutsik_ez || exit 1
echo "instalatu: a package this release cannot give is said, with what provides it; the rest is installed"
