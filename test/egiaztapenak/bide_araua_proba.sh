#!/usr/bin/env bash
# bide_araua_proba.sh: the path policy (ezarpenak/bide_araua.sh) against
# the tools themselves, over a folder name for each printable ASCII
# character but '/', a space, a tab, a newline, a byte that is not UTF-8,
# and the sequences that a shell, make or CMake read ($(x), $(x y), ${x},
# $$, $x, `x`).
#  - cmake: the small project beside this script (bide_araua/) is
#    configured, built, tested and installed with the real CMake, Ninja
#    and CTest, its sources in a folder of each name. Every name the policy
#    refuses must fail there; every name it lets through must build. Those
#    are built all at once, in one folder whose name holds them all, and one
#    by one only when that fails, to name the one that fails.
#  - lto: two objects are linked by GCC with link-time optimisation, with
#    TMPDIR a folder of each name; a name refused must fail the link, break
#    the program, make the link say anything, or run a word of it, and a
#    name let through must do none of those.
# A command named x is first on PATH in every run, and leaves a mark if a
# word of a folder's name is ever run: no run may leave one.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=../../ezarpenak/bide_araua.sh
. "$hemen/../../ezarpenak/bide_araua.sh"
proiektua=$hemen/bide_araua
lana=$(mktemp -d)
trap 'rm -rf -- "$lana"' EXIT
akatsak=0
huts() {
  echo "FAIL: $*"
  akatsak=$((akatsak + 1))
}

mkdir -p "$lana/bin"
export ZERRENDA_MARKA=$lana/marka
# shellcheck disable=SC2016 # the command's own text
printf '%s\n' '#!/bin/sh' 'echo "$0 $*" >>"$ZERRENDA_MARKA"' >"$lana/bin/x"
chmod +x "$lana/bin/x"
export PATH=$lana/bin:$PATH

# The names: one case a line of kasuak, NAME's bytes as printf %b reads them.
kasuak=()
for ((i = 33; i <= 126; i++)); do
  [ "$i" -eq 47 ] || kasuak+=("$(printf '\\x%02x' "$i")")
done
# shellcheck disable=SC2016 # the sequences as they stand, unexpanded
kasuak+=('\x20' '\x09' '\x0a' '\xff' '$(x)' '$(x y)' '${x}' '$$' '$x' '`x`')
# izena CASE: sets karakterea to CASE's bytes (not through $(...), which
# would drop a newline).
izena() { printf -v karakterea '%b' "$1"; }

# cmake_eraiki DIR: the project configured, built, tested and installed
# from DIR/iturria; its log is DIR/egunkaria.
cmake_eraiki() {
  local karpeta=$1
  cp -R "$proiektua" "$karpeta/iturria"
  (
    cd "$karpeta/iturria" &&
      cmake -G Ninja -S . -B eraikuntza &&
      cmake --build eraikuntza &&
      ctest --test-dir eraikuntza --output-on-failure &&
      cmake --install eraikuntza --prefix "$karpeta/instalatua" &&
      [ -x "$karpeta/instalatua/bin/proba" ] && [ -f "$karpeta/instalatua/share/kopia.txt" ]
  ) </dev/null >"$karpeta/egunkaria" 2>&1
}
# lehen_akatsa LOG: the first line of LOG that names an error, for the report.
lehen_akatsa() {
  grep -m 1 -i -E 'error|fatal|no such' "$1" || tail -n 1 "$1"
}

# cmake: the refused names one by one, the rest together.
n=0
onartuak=
for kasua in "${kasuak[@]}"; do
  izena "$kasua"
  n=$((n + 1))
  karpeta=$lana/cmake/$n/a${karakterea}b
  if zergatik=$(bide_araua cmake "$karpeta/iturria"); then
    mkdir -p "$karpeta"
    if cmake_eraiki "$karpeta"; then
      huts "cmake: the policy refuses $kasua ($zergatik), but the project builds there"
    else
      echo "ok: cmake refuses $kasua: $(lehen_akatsa "$karpeta/egunkaria")"
    fi
  else
    # shellcheck disable=SC2016 # the sequences as they stand
    case $kasua in
      # Paired or sequences: their own case, not in the common name.
      '$(x)' | '$(x y)' | '${x}' | '$$' | '$x' | '`x`' | '\x28' | '\x29' | '\x24' | '\x7b' | '\x7d') ;;
      *)
        onartuak+=$karakterea
        continue
        ;;
    esac
    mkdir -p "$karpeta"
    if cmake_eraiki "$karpeta"; then
      echo "ok: cmake takes $kasua"
    else
      huts "cmake: the policy takes $kasua, but the project fails there: $(lehen_akatsa "$karpeta/egunkaria")"
    fi
  fi
done
karpeta=$lana/cmake/denak/a${onartuak}b
if [ -n "$onartuak" ] && mkdir -p "$karpeta"; then
  if cmake_eraiki "$karpeta"; then
    echo "ok: cmake takes, all in one name: $(printf '%q' "$onartuak")"
  else
    # Which of them: one by one.
    for ((i = 0; i < ${#onartuak}; i++)); do
      karakterea=${onartuak:i:1}
      karpeta=$lana/cmake/bakarra$i/a${karakterea}b
      mkdir -p "$karpeta"
      cmake_eraiki "$karpeta" ||
        huts "cmake: the policy takes $(printf '%q' "$karakterea"), but the project fails there: $(lehen_akatsa "$karpeta/egunkaria")"
    done
  fi
fi

# No word of a name was run by CMake, Ninja, CTest or the compiler.
if [ -e "$ZERRENDA_MARKA" ]; then
  huts "cmake: a word of a folder's name was run: $(cat "$ZERRENDA_MARKA")"
  rm -f "$ZERRENDA_MARKA"
fi

# lto: GCC's link of two objects with link-time optimisation.
if command -v g++ >/dev/null 2>&1; then
  mkdir -p "$lana/lto"
  printf '%s\n' 'int f(int);' 'int main(int argc, char **) { return f(argc); }' >"$lana/lto/m.cpp"
  printf '%s\n' '__attribute__((noinline)) int f(int c) { return c - 1; }' >"$lana/lto/f.cpp"
  (cd "$lana/lto" && g++ -O2 -flto -c m.cpp -o m.o && g++ -O2 -flto -c f.cpp -o f.o)
  n=0
  for kasua in "${kasuak[@]}"; do
    izena "$kasua"
    n=$((n + 1))
    tmp=$lana/lto/$n/a${karakterea}x${karakterea}b
    lekua=$lana/lto/$n/lekua
    mkdir -p "$tmp" "$lekua"
    egoera=0
    # -flto=auto as CMake asks for it: the link's own jobs, through make,
    # where there is more than one partition, as in a program of some
    # size (GCC 14 compiles a single one itself): each function one here.
    (cd "$lekua" && TMPDIR=$tmp g++ -O2 -flto=auto -flto-partition=max ../../m.o ../../f.o -o ../proba) \
      >"$lana/lto/$n/egunkaria" 2>&1 || egoera=$?
    ondorioa=
    if [ "$egoera" -ne 0 ]; then
      ondorioa="the link failed ($(lehen_akatsa "$lana/lto/$n/egunkaria"))"
    elif ! "$lana/lto/$n/proba"; then
      ondorioa="the program it made does not run"
    elif [ -s "$lana/lto/$n/egunkaria" ]; then
      ondorioa="the link said: $(head -n 1 "$lana/lto/$n/egunkaria")"
    elif [ -n "$(find "$lekua" -mindepth 1 -print -quit)" ]; then
      ondorioa="the link wrote into its folder: $(find "$lekua" -mindepth 1 -print -quit)"
    fi
    if zergatik=$(bide_araua lto "$tmp"); then
      if [ -z "$ondorioa" ] && [ ! -e "$ZERRENDA_MARKA" ]; then
        huts "lto: the policy refuses $kasua ($zergatik), but the link takes it"
      else
        echo "ok: lto refuses $kasua: ${ondorioa:-a word of it was run}"
      fi
    elif [ -n "$ondorioa" ]; then
      huts "lto: the policy takes $kasua, but $ondorioa"
    fi
    # What a refused name ran is allowed there; the mark is counted below
    # only for the names the policy takes.
    if [ -e "$ZERRENDA_MARKA" ] && ! bide_araua lto "$tmp" >/dev/null; then
      huts "lto: the policy takes $kasua, but a word of it was run: $(cat "$ZERRENDA_MARKA")"
    fi
    rm -f "$ZERRENDA_MARKA"
  done
  echo "ok: lto takes every other name"
else
  huts "g++ is not installed: GCC's link-time optimiser cannot be checked"
fi

[ "$akatsak" -eq 0 ] || exit 1
echo "the path policy holds: every name it refuses fails with its tool, every other builds, and no word of a name was run"
