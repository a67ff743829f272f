#!/usr/bin/env bash
# matrizea_proba.sh: the check matrix's verdict, over small tables of rows
# made here (ZERRENDA_TAULA), each run in a folder of its own
# (ZERRENDA_MATRIZEA_KARPETA) as on a machine of its own (nothing of the
# matrix of another release's row, which this may run inside, is
# inherited): what .ci/run's exit status and table say of a row that
# passes, fails, skips (with CI set and unset), runs a CTest of its own
# with a test that skips, hangs, or loses its status in a pipe, or is
# started from a shell that exports a compiler and its flags, and why a
# failed one failed, in the error's own words; of a
# malformed table; and of the rows the table makes from its templates.
# Needs ctest, as the matrix does.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
erroa=$(realpath "$hemen/../..")
# A matrix this runs inside (the test row's) names its folder to its rows:
# none of the matrices here may write there.
unset ZERRENDA_MATRIZEA_KARPETA
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
proba_hasi

# A project of two tests whose CTest runs one and one that cannot run
# here, declared as the project declares its tests
# (ezarpenak/saltatzea.cmake); a row runs it as a preset would, its JUnit
# file where the row is told to put it (ZERRENDA_JUNIT).
mkdir "$lana/probak"
cat >"$lana/probak/CTestTestfile.cmake" <<EOF
include("$erroa/ezarpenak/saltatzea.cmake")
add_test(ibilia true)
add_test(saltatua sh -c "echo SKIP: no widget; exit 77")
zerrenda_saltatzea(saltatua)
EOF
# A row of steps, one of which fails saying why after some output of its
# own, the next failing with no such line: the table names the first.
mkdir "$lana/urratsak"
cat >"$lana/urratsak/CTestTestfile.cmake" <<'EOF'
add_test(ondokoa true)
add_test(natiboa sh -c "echo building; echo 'FAIL: tar: /tmp/sbuild.X: Cannot open: Permission denied; the end of /b/buildd.log:'; echo 'FAIL: later'; exit 1")
add_test(hurrengoa false)
EOF
mkdir "$lana/ibilia"
echo 'add_test(ibilia true)' >"$lana/ibilia/CTestTestfile.cmake"
probak="ctest --test-dir $lana/probak --output-junit \"\${ZERRENDA_JUNIT}ctest.xml\""

cat >"$lana/taula.toml" <<EOF
# rows of every kind of end
build = ["bash"]
row = [
  { name = "ondo", limit = 60, command = 'true' },
  { name = "gaizki", limit = 60, command = 'echo bad; exit 3' },
  { name = "salto", limit = 60, command = 'echo "SKIP: no widget here"; exit 77' },
  { name = "falta", limit = 60, packages = ["zerrenda-ez-dagoen-paketea"], command = 'true' },
  { name = "aukerakoa", limit = 60, optional = ["zerrenda-ez-dagoen-paketea"], command = 'echo "ran all the same"' },
  { name = "aukerakoekin", limit = 60, optional = ["zerrenda-ez-dagoen-paketea"], command = '$probak' },
  { name = "probak", limit = 60, command = '$probak' },
  { name = "ibiliak", limit = 60, command = 'ctest --test-dir $lana/ibilia --output-junit "\${ZERRENDA_JUNIT}ctest.xml"' },
  { name = "hodia", limit = 60, command = 'false | cat' },
  { name = "urratsa", limit = 60, command = 'ctest --test-dir $lana/urratsak --output-junit "\${ZERRENDA_JUNIT}ctest.xml"' },
  { name = "zintzilik", limit = 2, command = 'echo waiting; sleep 300' },
  { name = "galdua", limit = 60, command = 'kill -KILL \$PPID' },
  { name = "arrazoia", limit = 60, command = '''echo building; echo 'FAIL: no architecture here; the end of /b/x.log:'; echo 'FAIL: later'; exit 1''' },
  { name = "konpilatu", limit = 60, command = '''echo 'FAILED: a.o'; echo 'a.cpp:3:1: error: expected ;'; echo 'ninja: build stopped: subcommand failed.'; exit 1''' },
  { name = "ihesak", limit = 60, command = 'cp $lana/ihesak.xml "\${ZERRENDA_JUNIT}ctest.xml"; exit 8' },
  { name = "ingurunea", limit = 60, command = "! env | grep -E '^(CC|CXX|CFLAGS|CXXFLAGS|CPPFLAGS|LDFLAGS)='" },
]
EOF
# CTest's JUnit file as another writer may order it: attributes in another
# order, an attribute CTest does not write, and escaped characters in the
# names and output.
cat >"$lana/ihesak.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="x" tests="2">
  <testcase status="run" time="1" name="aurrekoa" classname="aurrekoa"/>
  <testcase status="fail" berria="1" time="2" classname="a" name="a &quot;b&quot; &amp; c">
    <failure message=""/>
    <system-out>output
FAIL: &lt;x&gt; &amp; &apos;y&apos;
</system-out>
  </testcase>
</testsuite>
EOF

# matrizea TABLE OUT CI ROW...: runs the matrix; its status into $egoera,
# its output into OUT.out, its table into $taula.
matrizea() {
  local taula_fitxategia=$1 karpeta=$lana/$2 ci=$3 ingurunea=(env -u CI -u ZERRENDA_BARNEKO_MATRIZEA)
  shift 3
  [ "$ci" = - ] || ingurunea=(env "CI=$ci")
  egoera=0
  "${ingurunea[@]}" ZERRENDA_TAULA="$taula_fitxategia" ZERRENDA_MATRIZEA_KARPETA="$karpeta" \
    ZERRENDA_BERTSIOA=bookworm bash "$erroa/.ci/matrizea" "$@" >"$karpeta.out" 2>&1 || egoera=$?
  taula=$(cat "$karpeta/taula.txt" 2>/dev/null || true)
}
# lerroa ROW TEXT: the table's line of ROW says TEXT.
lerroa() {
  grep -qE "^$1 +$2( |$)" <<<"$taula" || huts "the table's line of $1 does not say '$2':"$'\n'"$taula"
}
# egoera_da STATUS WHAT: the matrix ended with STATUS.
egoera_da() {
  [ "$egoera" -eq "$1" ] || huts "$2: the matrix ended $egoera, not $1; it wrote:"$'\n'"$(tail -n 40 "$lana/$karpeta_izena.out")"
}

# Outside CI, a skipped row is shown and does not fail the run; a row
# whose own CTest skipped a test passes, as that CTest says.
karpeta_izena=kanpoan
matrizea "$lana/taula.toml" kanpoan - ondo salto falta probak ibiliak aukerakoa aukerakoekin
egoera_da 0 "outside CI, rows that passed or skipped"
lerroa ondo "passed"
lerroa salto "skipped \(no widget here\)"
lerroa falta "skipped \(not installed: zerrenda-ez-dagoen-paketea\)"
lerroa probak "passed"
lerroa ibiliak "passed"
# Without a package that only some tests need, the row runs all the same,
# and is skipped for what did not run.
lerroa aukerakoa "skipped \(not installed: zerrenda-ez-dagoen-paketea; every other test passed\)"
grep -qx "ran all the same" "$lana/kanpoan/aukerakoa.log" || huts "the row without an optional package did not run"
lerroa aukerakoekin "skipped \(not installed: zerrenda-ez-dagoen-paketea; every other test passed\)"
[ -s "$lana/kanpoan/junit.xml" ] || huts "the matrix left no JUnit file"
[ "$(grep -c '<testcase ' "$lana/kanpoan/junit.xml")" -eq 7 ] ||
  huts "the JUnit file does not hold one test case a row:"$'\n'"$(cat "$lana/kanpoan/junit.xml")"

# Under CI nothing may skip (which values of CI say so is
# saltatzea_proba.sh's): the same rows fail the run, each saying why, and
# the row whose own CTest would skip a test fails in that CTest, naming it.
karpeta_izena="ci-true"
matrizea "$lana/taula.toml" ci-true true ondo salto falta probak aukerakoa
egoera_da 1 "CI=true, rows that skipped"
lerroa ondo "passed"
lerroa salto "failed: under CI nothing may skip; no widget here"
lerroa falta "failed: under CI nothing may skip; not installed: zerrenda-ez-dagoen-paketea"
lerroa probak "failed: saltatua: under CI nothing may skip; no widget"
lerroa aukerakoa "failed: under CI nothing may skip; not installed: zerrenda-ez-dagoen-paketea; every other test passed"
lerroa all "4 of 5 rows failed"
# A CI variable that does not say so is not CI.
karpeta_izena=ez-ci
matrizea "$lana/taula.toml" ez-ci false salto
egoera_da 0 "CI=false, a row that skipped"
lerroa salto "skipped \(no widget here\)"

# A row builds as the table says, not with the compiler and flags the
# shell that started the matrix exports.
karpeta_izena=ingurunea
CC=clang CXX=clang++ CFLAGS=-O0 CXXFLAGS='-O2 -g' CPPFLAGS=-DX LDFLAGS=-fuse-ld=gold \
  matrizea "$lana/taula.toml" ingurunea - ingurunea
egoera_da 0 "a row run from a shell that exports a compiler and flags"
lerroa ingurunea "passed"

# A failed row, a hung one, one whose status a pipe would lose and one
# whose runner is killed before it can tell its result: each fails, the
# hung one at its limit, and the rest of the run goes on; the end of each
# one's log is shown.
karpeta_izena=hutsak
matrizea "$lana/taula.toml" hutsak - gaizki hodia zintzilik galdua urratsa ondo arrazoia konpilatu ihesak
egoera_da 1 "failed, hung, piped and lost rows"
lerroa gaizki "failed \(status 3\): bad"
lerroa urratsa "failed: natiboa: tar: /tmp/sbuild.X: Cannot open: Permission denied"
lerroa hodia "failed \(status 1\)"
lerroa zintzilik "failed: timed out at its limit of 2 s"
lerroa galdua "failed: ended with no result"
# It was ended at its limit of 2 s, not left to sleep its 300: the time the
# table gives it is far below that, whatever the machine's load.
zintzilik_denbora=$(awk '$1 == "zintzilik" {print $NF + 0}' <<<"$taula")
[ "${zintzilik_denbora:-999}" -lt 60 ] || huts "the hung row was not ended at its limit: it took ${zintzilik_denbora}s"
lerroa ondo "passed"
# A failed row names its cause however it failed: its own "FAIL: " line,
# the first error in its log, a failed test whose name and output hold
# escaped characters.
lerroa arrazoia "failed: no architecture here"
lerroa konpilatu "failed \(status 1\): a.cpp:3:1: error: expected ;"
grep -qE '^ihesak +failed: a "b" & c: <x> & '"'y'"' ' <<<"$taula" || huts "the failed test's escaped name and cause are not read:"$'\n'"$taula"
lerroa all "8 of 9 rows failed"
# The hung row's log is shown as the row left it, under its name: its
# runner's command line and the row's "waiting", or, where the machine was
# too slow for the row to start before its limit, what of the log there is.
zintzilik_egunkaria=$(realpath "$lana/hutsak")/zintzilik.log
zintzilik_erakutsia="=== zintzilik failed; the end of $zintzilik_egunkaria:"$'\n'
if [ -e "$zintzilik_egunkaria" ]; then
  zintzilik_erakutsia+=$(tail -n 60 "$zintzilik_egunkaria" && echo .)
  zintzilik_erakutsia=${zintzilik_erakutsia%.}
else
  zintzilik_erakutsia+="(no log)"$'\n'
fi
[[ $(cat "$lana/hutsak.out" && echo .) == *$'\n'"$zintzilik_erakutsia"$'\n'* ]] ||
  huts "the hung row's log is not shown:"$'\n'"$(cat "$lana/hutsak.out")"
grep -qx "bad" "$lana/hutsak.out" || huts "the failed row's log is not shown"

# Why a row failed, in the error's own words, whatever way it failed:
# - a test whose passing cases print the FAIL lines they expected ("ok:
#   kanpoan: FAIL: ..."), after a passing test that prints one of its own:
#   the line names the failing case, the one line that starts with
#   "FAIL: " in the failed test's output;
# - a row that prints such a quoted line before its own FAIL line;
# - CMake's configure, failing for real on a project that makes one target
#   twice: its message, joined from the lines below "CMake Error at";
# - the same, under huts_egin's FAIL line and its pointer to the log: that
#   line, and the log's first error below it;
# - a failed GoogleTest case: its assertion and the message below it;
# - a row that runs a matrix of its own, as another release's row does,
#   and keeps its JUnit file: the inner row's own verdict line.
mkdir "$lana/kasuak"
cat >"$lana/kasuak/lotura.sh" <<'EOF2'
echo "ok: barruan: NEEDED libc.so.6"
echo "ok: kanpoan: FAIL: kanpoan loads the C++ runtime (NEEDED: libstdc++.so.6)"
echo "FAIL: alfa: status 0, expected 1 with 'FAIL: alfa does not load the C library'; it wrote:"
echo "alfa: NEEDED libc.so.6.1"
echo "ok: hainbat: FAIL: kanpoan loads the C++ runtime"
exit 1
EOF2
cat >"$lana/kasuak/CTestTestfile.cmake" <<'EOF2'
add_test(aurrekoa sh -c "echo 'FAIL: what a passing test expected'")
add_test(lotura sh lotura.sh)
EOF2
mkdir "$lana/cmake_okerra"
cat >"$lana/cmake_okerra/CMakeLists.txt" <<'EOF2'
cmake_minimum_required(VERSION 3.20)
project(okerra NONE)
add_custom_target(bikoitza)
add_custom_target(bikoitza)
EOF2
cp "$erroa/test/egiaztapenak/lagungarriak.sh" "$lana/lagungarriak.sh"
# A failed GoogleTest case, as GoogleTest writes it: no "FAIL: " line, but
# the assertion that failed, its message on the lines below.
mkdir "$lana/gtest"
cat >"$lana/gtest/CTestTestfile.cmake" <<'EOF2'
add_test(Itxiera.Azkena sh -c "echo '[ RUN      ] Itxiera.Azkena'; echo '/s/test/itxiera_test.cpp:42: Failure'; echo 'Expected equality of these values:'; echo '  egoera'; echo '    Which is: 1'; echo '  0'; echo; echo '[  FAILED  ] Itxiera.Azkena (0 ms)'; exit 1")
EOF2
# And one that threw: GoogleTest names no file for it.
mkdir "$lana/salbuespena"
cat >"$lana/salbuespena/CTestTestfile.cmake" <<'EOF2'
add_test(Exekutatzen.Duena sh -c "echo '[ RUN      ] Exekutatzen.Duena'; echo 'unknown file: Failure'; echo 'C++ exception with description \"cannot run /tmp/skripta\" thrown in the test body.'; echo '[  FAILED  ] Exekutatzen.Duena (0 ms)'; exit 1")
EOF2
export ZERRENDA_PROBA_LANA=$lana ZERRENDA_PROBA_ERROA=$erroa
cat >"$lana/zergatiak.toml" <<'EOF2'
build = ["bash"]
row = [
  { name = "kasuak", limit = 60, command = 'ctest --test-dir "$ZERRENDA_PROBA_LANA/kasuak" --output-junit "${ZERRENDA_JUNIT}ctest.xml"' },
  { name = "aipua", limit = 60, command = '''echo 'ok: kanpoan: FAIL: kanpoan loads the C++ runtime'; echo 'FAIL: alfa: status 0, expected 1'; exit 1''' },
  { name = "cmake", limit = 60, command = 'cmake -S "$ZERRENDA_PROBA_LANA/cmake_okerra" -B "$ZERRENDA_PROBA_LANA/cmake_okerra/a"' },
  { name = "gtest", limit = 60, command = 'ctest --test-dir "$ZERRENDA_PROBA_LANA/gtest" --output-junit "${ZERRENDA_JUNIT}ctest.xml"' },
  { name = "salbuespena", limit = 60, command = 'ctest --test-dir "$ZERRENDA_PROBA_LANA/salbuespena" --output-junit "${ZERRENDA_JUNIT}ctest.xml"' },
  { name = "barrukoa", limit = 60, command = 'e=0; ZERRENDA_MATRIZEA_KARPETA=$ZERRENDA_PROBA_LANA/barrukoa bash "$ZERRENDA_PROBA_ERROA/.ci/matrizea" kasuak || e=$?; cp "$ZERRENDA_PROBA_LANA/barrukoa/junit.xml" "${ZERRENDA_JUNIT}matrizea.xml"; exit "$e"' },
  { name = "erakuslea", limit = 60, command = '. "$ZERRENDA_PROBA_LANA/lagungarriak.sh"; l=$ZERRENDA_PROBA_LANA/b.log; cmake -S "$ZERRENDA_PROBA_LANA/cmake_okerra" -B "$ZERRENDA_PROBA_LANA/cmake_okerra/b" >"$l" 2>&1 || huts_egin "the configure failed" "$l"' },
]
EOF2
karpeta_izena=zergatiak
matrizea "$lana/zergatiak.toml" zergatiak - kasuak aipua cmake erakuslea gtest salbuespena barrukoa
egoera_da 1 "rows that failed in several ways"
bikoitza='CMake Error at CMakeLists\.txt:4 \(add_custom_target\): add_custom_target cannot create target "bikoitza" because another target with the same name already exists\. The existing target is a custom target'
lerroa kasuak "failed: lotura: alfa: status 0, expected 1 with 'FAIL: alfa does not load the C library'; it wrote:"
lerroa aipua "failed: alfa: status 0, expected 1"
lerroa cmake "failed \(status 1\): $bikoitza"
lerroa erakuslea "failed: the configure failed: $bikoitza"
lerroa gtest "failed: Itxiera.Azkena: /s/test/itxiera_test.cpp:42: Failure Expected equality of these values: egoera Which is: 1 0"
lerroa salbuespena 'failed: Exekutatzen.Duena: unknown file: Failure C\+\+ exception with description "cannot run /tmp/skripta" thrown in the test body\.'
lerroa barrukoa "failed: kasuak: lotura: alfa: status 0, expected 1"
lerroa all "7 of 7 rows failed"

# A row named that the table does not have, and a table that cannot be
# read (test/egiaztapenak/taula_proba.sh has each way it may be wrong):
# nothing runs, status 2, and the row is named.
karpeta_izena=ezezaguna
matrizea "$lana/taula.toml" ezezaguna - ondo ez-dagoena
egoera_da 2 "a row that is not in the table"
{ sed '$d' "$lana/taula.toml"; echo '  { name = "okerra", limt = 60, command = "true" },'; echo ']'; } >"$lana/okerra.toml"
karpeta_izena=okerra
matrizea "$lana/okerra.toml" okerra -
egoera_da 2 "a table with a misspelt key"
grep -qF "okerra.toml: row 'okerra': unknown key 'limt'" "$lana/okerra.out" || huts "the misspelt key is not named:"$'\n'"$(cat "$lana/okerra.out")"
[ ! -e "$lana/okerra/ondo.log" ] || huts "a malformed table ran its rows"

# The matrix from sources whose path holds what CMake's and a shell's
# texts would read again: the rows run, and nothing of the path is run.
# kopia DIR: the matrix's own files, copied to DIR.
kopia() {
  mkdir -p "$1/test/egiaztapenak" "$1/ezarpenak"
  cp -a "$erroa/.ci" "$1/.ci"
  cp "$erroa/test/egiaztapenak/lagungarriak.sh" "$1/test/egiaztapenak/"
  cp "$erroa/ezarpenak/bide_araua.sh" "$erroa/ezarpenak/saltatzea.cmake" "$1/ezarpenak/"
}
bitxia="$lana/it's \$HOME \$(touch marka) \`touch marka\` & (b) {c} !d"
kopia "$bitxia"
karpeta_izena=bitxia
egoera=0
(cd "$lana" && env -u CI -u ZERRENDA_BARNEKO_MATRIZEA ZERRENDA_TAULA="$lana/taula.toml" ZERRENDA_BERTSIOA=bookworm \
  bash "$bitxia/.ci/matrizea" ondo gaizki) >"$lana/bitxia.out" 2>&1 || egoera=$?
taula=$(cat "$bitxia/build/matrizea/taula.txt" 2>/dev/null || true)
egoera_da 1 "the matrix from a path of odd characters"
lerroa ondo "passed"
lerroa gaizki "failed \(status 3\): bad"
[ ! -e "$lana/marka" ] || huts "a word of the sources' path was run"
# lerro_bat STATUS TEXT: the command ended with STATUS, and said one line
# only, holding TEXT.
lerro_bat() {
  [ "$egoera" -eq "$1" ] || return 1
  [ "$(wc -l <"$lana/ezina.out")" -eq 1 ] || return 1
  grep -qF "$2" "$lana/ezina.out"
}
# Where CMake cannot build (ezarpenak/bide_araua.sh: a backslash, a double
# quote, a semicolon, a '|', a '#', a bracket, a '${' in the path), the
# matrix, and a row run alone, say so in one line and run nothing; the row
# alone ends 77, which the matrix's CTest takes as a skip or, under CI, a
# failure.
# shellcheck source=../../ezarpenak/bide_araua.sh
. "$erroa/ezarpenak/bide_araua.sh"
for zer in "\\" '"' ';' '|' '#' '<' '>' '[' ']' "\${"; do
  ezina="$lana/ezin ${zer} da"
  # Only what this CMake cannot take ('#' it takes from 3.31 on).
  bide_araua cmake "$ezina" >/dev/null || continue
  kopia "$ezina"
  egoera=0
  env -u CI ZERRENDA_TAULA="$lana/taula.toml" ZERRENDA_BERTSIOA=bookworm \
    bash "$ezina/.ci/matrizea" ondo >"$lana/ezina.out" 2>&1 || egoera=$?
  lerro_bat 1 "' holds " ||
    huts "the matrix at a path with '$zer' ended $egoera, saying:"$'\n'"$(cat "$lana/ezina.out")"
  [ ! -e "$ezina/build/matrizea/ondo.log" ] || huts "the matrix ran a row at a path with '$zer'"
  egoera=0
  bash "$ezina/.ci/instalatu" build >"$lana/ezina.out" 2>&1 || egoera=$?
  lerro_bat 1 "nothing can be built here: the folder" ||
    huts "the install at a path with '$zer' ended $egoera, saying:"$'\n'"$(cat "$lana/ezina.out")"
  egoera=0
  ZERRENDA_TAULA="$lana/taula.toml" ZERRENDA_BERTSIOA=bookworm \
    bash "$ezina/.ci/errenkada" ondo >"$lana/ezina.out" 2>&1 || egoera=$?
  if [ "$egoera" -ne 77 ] || ! head -n 1 "$lana/ezina.out" | grep -qF "ondo: skipped (the folder "; then
    huts "the row alone at a path with '$zer' ended $egoera, saying:"$'\n'"$(cat "$lana/ezina.out")"
  fi
done

# The architectures' rows stand where the row of each = "arch" does; a
# command may hold '|'. What each row's result says of who ships its architecture,
# for a release architecture, a port, one of the release in the making and
# one of none; an architecture that nothing here can run is built only; one
# whose row runs on another release has none here, and the table says
# where it runs. Only the other supported release has a release row.
cat >"$lana/arkuak.toml" <<'EOF'
build = ["bash"]
release = { bookworm = 12, trixie = 13 }
testing = { forky = 14 }
arch = [
  { name = "bat", triplet = "bat-linux-gnu", compiler = "g++-bat", qemu = "qemu-bat", ships = ["bookworm"] },
  { name = "bi", triplet = "bi-linux-gnu", compiler = "g++-bi", qemu = "qemu-bi", ships = ["trixie"] },
  { name = "hiru", triplet = "hiru-linux-gnu", compiler = "g++-hiru", qemu = "qemu-hiru", ships = [] },
  { name = "lau", triplet = "lau-linux-gnu", compiler = "g++-lau", qemu = "qemu-lau", ships = ["port"] },
  { name = "bost", triplet = "bost-linux-gnu", compiler = "g++-bost", ships = ["forky", "port"] },
  { name = "sei", triplet = "sei-linux-gnu", compiler = "g++-sei", qemu = "qemu-sei", ships = ["port"], runs = ["trixie"] },
]
row = [
  { each = "release", limit = 60, command = 'echo "the matrix of @CODENAME@"' },
  { each = "arch", limit = 60, command = 'echo "@NAME@ @TRIPLET@ @COMPILER@ @QEMU@" | tr a-z A-Z | grep -x "[A-Z]* [A-Z]*-LINUX-GNU G++-[A-Z]* QEMU-[A-Z]*"', built-only = { limit = 60, command = 'echo "@NAME@ @COMPILER@, built only"' } },
]
EOF
karpeta_izena=arkuak
matrizea "$lana/arkuak.toml" arkuak -
egoera_da 0 "architectures' rows from a template"
lerroa bat "passed"
lerroa bi "passed \(Debian ships bi in 13 \(trixie\) only\)"
lerroa hiru "passed \(no Debian release ships hiru\)"
lerroa lau "passed \(a Debian port: built outside any release\)"
lerroa bost "passed \(built only: no emulator here runs bost programs; Debian ships bost in 14 \(forky, testing\) only; before that, a port\)"
lerroa sei "no row on this release: its row runs on Debian 13 \(trixie\)"
lerroa trixie "passed"
lerroa all "0 of 6 rows failed"
# The other supported release has a row; the release in the making has none.
grep -qx "the matrix of trixie" "$lana/arkuak/trixie.log" || huts "the other release's row did not run its command"
! grep -qE "^(forky|bookworm) " <<<"$taula" || huts "a row for this or the testing release:"$'\n'"$taula"
grep -qx "BAT BAT-LINUX-GNU G++-BAT QEMU-BAT" "$lana/arkuak/bat.log" || huts "the row of bat did not run its command:"$'\n'"$(cat "$lana/arkuak/bat.log")"
grep -qx "bost g++-bost, built only" "$lana/arkuak/bost.log" || huts "the row of bost did not run the build-only command"
[ ! -e "$lana/arkuak/sei.log" ] || huts "sei's row ran on a release that cannot run it"

# Another release's row runs beside the others, taking none of their
# cores: beside a row that takes every core, each waits for the other to
# have started (a rendezvous, not a timing), with no deadline but its own
# limit, at which it fails if the other never started.
cat >"$lana/aldiz.toml" <<'EOF2'
build = ["bash"]
release = { bookworm = 12, trixie = 13 }
row = [
  { each = "release", limit = 60, command = 'touch "$ZERRENDA_PROBA_LANA/@CODENAME@.hasi"; until [ -e "$ZERRENDA_PROBA_LANA/osoa.hasi" ]; do sleep 0.1; done' },
  { name = "osoa", limit = 60, command = 'touch "$ZERRENDA_PROBA_LANA/osoa.hasi"; [ "$CMAKE_BUILD_PARALLEL_LEVEL" -eq "$(nproc)" ] && [ "$CTEST_PARALLEL_LEVEL" -eq $((2 * $(nproc))) ] || { echo "FAIL: $CMAKE_BUILD_PARALLEL_LEVEL build jobs, $CTEST_PARALLEL_LEVEL test jobs"; exit 1; }; until [ -e "$ZERRENDA_PROBA_LANA/trixie.hasi" ]; do sleep 0.1; done' },
]
EOF2
karpeta_izena=aldiz
matrizea "$lana/aldiz.toml" aldiz - osoa trixie
egoera_da 0 "a row that takes every core, beside another release's row"
lerroa osoa "passed"
lerroa trixie "passed"

# The reader of the test reports, over reports as each tool writes them:
# NAME|QUESTION|EXPECTED ANSWER (LANA for this test's folder)|the report
# (\n for a line's end; for arbela_*, its one test's STATUS TIME EXIT_CODE
# COMPLETION). CTest's dashboard report (-T Test) tells a test ended at
# its limit from one that failed after as long, as CTest 3.31's and 4.3's
# JUnit file do (3.25's does not); GoogleTest's names a case by its suite.
arbela='<Site Name="x"><Testing><TestList/>%s</Testing></Site>'
neurria='<NamedMeasurement type="text/string" name="%s"><Value>%s</Value></NamedMeasurement>'
# arbela_proba STATUS TIME EXIT_CODE COMPLETION: one test "p" of a dashboard report.
arbela_proba() {
  # shellcheck disable=SC2059 # the formats are the report's
  printf "$arbela" "<Test Status=\"$1\"><Name>p</Name><Results>$(printf "$neurria" "Exit Code" "$3")$(printf "$neurria" "Execution Time" "$2")$(printf "$neurria" "Completion Status" "$4")</Results></Test>"
}
while IFS='|' read -r izena galdera espero txostena; do
  case $izena in
    arbela_*) read -r -a zatiak <<<"$txostena" && txostena=$(arbela_proba "${zatiak[@]}") ;;
  esac
  printf '%b\n' "$txostena" >"$lana/$izena.xml"
  erantzuna=$(python3 "$erroa/.ci/junit_irakurlea.py" "$galdera" "$lana/$izena.xml" 2>&1) || erantzuna="status $?: $erantzuna"
  espero=${espero//LANA/$lana}
  [ "$erantzuna" = "$(printf '%b' "$espero")" ] || huts "the reader's $galdera of $izena: '$erantzuna', not '$espero'"
done <<'EOF2'
arbela_muga|egoerak|timeout\t0.4\tp|failed 0.4 Timeout Completed
arbela_muga_ibilia|ez_ibiliak||failed 0.4 Timeout Completed
arbela_muga_hutsa|lehen_hutsa|p: timed out at its limit, after 0.4 s|failed 0.4 Timeout Completed
junit_muga_hutsa|lehen_hutsa|p: timed out at its limit, after 1.0 s|<testsuite><testcase name="p" classname="p" time="1.0" status="fail"><failure message="Timeout"/><system-out>ok: q: CMake Error at x: expected</system-out></testcase></testsuite>
junit_isilik|lehen_hutsa|p: failed after 120.3 s, saying no error|<testsuite><testcase name="p" classname="p" time="120.3" status="fail"><failure message=""/><system-out>ok: q refuses: CMake Error at x: as expected\nok: r: error: as expected</system-out></testcase></testsuite>
junit_ok_ondoren|lehen_hutsa|p: r: error: not expected|<testsuite><testcase name="p" classname="p" time="1" status="fail"><failure message=""/><system-out>ok: q: error: as expected\nr: error: not expected</system-out></testcase></testsuite>
arbela_hutsa|egoerak|fail\t2.0\tp|failed 2.0 Failed Completed
arbela_ondo|egoerak|run\t1\tp|passed 1 - Completed
arbela_saltatua|ez_ibiliak|p (notrun)|notrun 0 - SKIP_RETURN_CODE=77
arbela_itzalia|ez_ibiliak|p (disabled)|notrun 0 - Disabled
hutsik|egoerak|status 2: junit_irakurlea.py: LANA/hutsik.xml: not a test report: its root is <Site>|<Site Name="x"/>
junit_muga|egoerak|timeout\t1.0\tp|<testsuite><testcase name="p" classname="p" time="1.0" status="fail"><failure message="Timeout"/></testcase></testsuite>
junit_hutsa|egoerak|fail\t1.0\tp\nfail\t2\tq|<testsuite><testcase name="p" classname="p" time="1.0" status="fail"><failure message=""/></testcase><testcase status="fail" name="q" time="2"><failure message="Failed"/></testcase></testsuite>
gtest_ordena|egoerak|run\t0\tS.A\nskipped\t0\tS.B\nsuppressed\t0\tS.DISABLED_C|<testsuites><testsuite name="S"><testcase status="run" name="A" result="completed" classname="S"/><testcase time="0" classname="S" name="B" result="skipped" status="run"/><testcase classname="S" result="suppressed" status="notrun" name="DISABLED_C"/></testsuite></testsuites>
gtest_hutsa|lehen_hutsa|S.A: a.cpp:3: Failure Expected: 1|<testsuites><testsuite name="S"><testcase name="A" classname="S" status="run" result="completed"><failure message="a.cpp:3&#x0A;Expected: 1" type=""/></testcase></testsuite></testsuites>
EOF2

hutsik_ez || exit 1
echo "matrix: every verdict as it should be"
