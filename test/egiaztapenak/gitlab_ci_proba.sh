#!/usr/bin/env bash
# gitlab_ci_proba.sh: .gitlab-ci.yml as GitLab would take it, by
# gitlab-ci-local (the version that .ci/instalatu puts into build/npm, or
# one on PATH): its schema, its jobs' needs: and rules:. It must take the
# file, and list each of its jobs; where it does not, the check fails in a
# line that names the file, with what gitlab-ci-local said. First, that it
# refuses a copy of the file with a misspelt key, one with an unknown
# needs: job, and one with a bad rules: entry, each naming the slip; and
# that a job allowed to fail (to end 77, say) fails the check.
# Without gitlab-ci-local (or git, which it reads), SKIP (under CI, a
# failure). It runs in a repository of its own in a temporary folder, its
# state and HOME there.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
erroa=$(realpath "$hemen/../..")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
PATH=$erroa/build/npm/node_modules/.bin:$PATH
behar_ditu git gitlab-ci-local python3
proba_hasi

biltegia=$lana/biltegia
mkdir -p "$biltegia" "$lana/etxea"
export HOME=$lana/etxea
git -C "$biltegia" init -q
git -C "$biltegia" -c user.name=proba -c user.email=proba@localhost commit -q --allow-empty -m proba

# onartzen_du FILE: whether gitlab-ci-local takes the pipeline FILE and
# lists every job it has; where not, one "FAIL: " line that names FILE,
# then what gitlab-ci-local said of it (without its words on the
# repository's missing remote).
onartzen_du() {
  local fitxategia=$1 egoera=0 espero zerrenda baimenduak
  cp "$fitxategia" "$biltegia/.gitlab-ci.yml"
  (cd "$biltegia" && gitlab-ci-local --list-json --state-dir egoera --home "$lana/etxea" </dev/null) \
    >"$lana/zerrenda.json" 2>"$lana/esana" || egoera=$?
  if [ "$egoera" -ne 0 ]; then
    echo "FAIL: $fitxategia: gitlab-ci-local $(gitlab-ci-local --version 2>/dev/null) refuses it (status $egoera):"
    grep -v -E -e '^(Unable to retrieve default remote|Using fallback|fatal: |error: No such remote|parsing and downloads|json schema validated)' \
      -e '^  Command failed' -e 'consider either of the following' -e 'pipeline editor|--ignore-schema-paths|--json-schema-validation=false' "$lana/esana" | head -n 12
    return 1
  fi
  espero=$(sed -n -E 's/^"?([^" #.][^"]*)"?:[[:space:]]*$/\1/p' "$fitxategia" |
    grep -vx -e stages -e default -e variables -e workflow -e include | sort)
  zerrenda=$(python3 -c 'import json, sys; print("\n".join(sorted(j["name"] for j in json.load(open(sys.argv[1])))))' "$lana/zerrenda.json")
  if [ "$zerrenda" != "$espero" ]; then
    echo "FAIL: $fitxategia: gitlab-ci-local lists other jobs than the file has:"
    diff <(echo "$espero") <(echo "$zerrenda") | grep '^[<>]' | head -n 12
    return 1
  fi
  # A job that may fail, or runs only when another failed or by hand, is
  # no check: a row that fails or cannot run (77) must fail its job.
  baimenduak=$(python3 -c 'import json, sys
print(", ".join(sorted(j["name"] for j in json.load(open(sys.argv[1])) if j["allow_failure"] is not False or j["when"] != "on_success")))' \
    "$lana/zerrenda.json")
  if [ -n "$baimenduak" ]; then
    echo "FAIL: $fitxategia: gitlab-ci-local finds jobs that may fail, or may not run, and pass: $baimenduak"
    return 1
  fi
}

# WHAT|EXPECTED|OLD|NEW: the project's pipeline with the line OLD put for
# NEW (\n a line's end) is refused, and what gitlab-ci-local says names
# EXPECTED.
while IFS='|' read -r zer espero zaharra berria; do
  zaharra=$(printf '%b' "$zaharra") berria=$(printf '%b' "$berria")
  python3 -c 'import sys; t = open(sys.argv[1]).read(); assert sys.argv[2] in t; print(t.replace(sys.argv[2], sys.argv[3], 1), end="")' \
    "$erroa/.gitlab-ci.yml" "$zaharra" "$berria" >"$lana/kasua.yml" || { huts "$zer: the project's pipeline has no '$zaharra'"; continue; }
  if onartzen_du "$lana/kasua.yml" >"$lana/irteera" || ! grep -qF "FAIL: $lana/kasua.yml: gitlab-ci-local" "$lana/irteera" ||
    ! grep -qF -- "$espero" "$lana/irteera"; then
    huts "$zer: not refused in a line that names the file and then '$espero'; the check said:"$'\n'"$(cat "$lana/irteera")"
  fi
done <<'KASUAK'
a misspelt key|'timeuot' property is not expected to be here at bookworm dist|"bookworm dist":\n  image: "debian:bookworm"\n  timeout:|"bookworm dist":\n  image: "debian:bookworm"\n  timeuot:
an unknown needs: job|needs: [bookworm dsit] for bookworm dist could not be found|"bookworm dist":\n|"bookworm dist":\n  needs: ["bookworm dsit"]\n
a bad rules: entry|'iff' property is not expected to be here at bookworm dist|"bookworm dist":\n|"bookworm dist":\n  rules:\n    - iff: $CI\n
a job that may end 77|finds jobs that may fail, or may not run, and pass: bookworm dist|"bookworm dist":\n|"bookworm dist":\n  allow_failure:\n    exit_codes: [77]\n
KASUAK

# The project's own.
onartzen_du "$erroa/.gitlab-ci.yml" || huts_kopurua=$((huts_kopurua + 1))

hutsik_ez || exit 1
echo "gitlab_ci: gitlab-ci-local $(gitlab-ci-local --version) takes .gitlab-ci.yml and lists its jobs; a misspelt key, an unknown needs: job and a bad rules: entry are each refused, naming the file"
