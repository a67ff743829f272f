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
#  - testbed: reprotest's testbed under a TMPDIR of each name.
#  - windres: a resource script of each name, compiled by the Windows
#    build's resource compiler by that name, by the lto check's measure.
#  - mapa: the project of the cmake check again, in the folders whose names
#    CMake takes, with its paths mapped as the project maps its own: a name
#    refused must fail the build or leave the folder's path in the
#    program, and a name let through must do neither.
# A command named x is first on PATH in every run, and leaves a mark if a
# word of a folder's name is ever run: no run may leave one.
set -euo pipefail
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"
proiektua=$hemen/bide_araua
proba_hasi

mkdir -p "$lana/bin"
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
# cmake_eraiki DIR [mapa]: the project configured, built, tested and
# installed from DIR/iturria, with DIR/marka the mark of a word that was
# run; with mapa, its paths mapped, and the program must not name DIR. Its
# log is DIR/egunkaria, its status DIR/egoera.
cmake_eraiki() {
  local karpeta=$1 mapa=OFF egoera=0 konpiladorea=()
  # The map's entry is GCC's: its optimiser recompiles the link's code
  # with the link's options.
  [ "${2:-}" != mapa ] || mapa=ON konpiladorea=(-D CMAKE_CXX_COMPILER=g++)
  cp -R "$proiektua" "$karpeta/iturria"
  (
    export ZERRENDA_MARKA=$karpeta/marka
    cd "$karpeta/iturria" &&
      cmake -G Ninja -S . -B eraikuntza -D "PROBA_MAPA=$mapa" "${konpiladorea[@]}" &&
      cmake --build eraikuntza &&
      ctest --test-dir eraikuntza --output-on-failure &&
      cmake --install eraikuntza --prefix "$karpeta/instalatua" &&
      [ -x "$karpeta/instalatua/bin/proba" ] && [ -f "$karpeta/instalatua/share/kopia.txt" ] &&
      if [ "$mapa" = ON ] && grep -qaF "$karpeta" eraikuntza/proba; then
        echo "error: the program names its folder, $karpeta"
        false
      fi
  ) </dev/null >"$karpeta/egunkaria" 2>&1 || egoera=$?
  echo "$egoera" >"$karpeta/egoera"
}
# lehen_akatsa LOG: the first error of LOG in its tool's own words (CMake's
# message joined from its lines), as the matrix reads a row's.
lehen_akatsa() {
  local akatsa
  akatsa=$(python3 "$hemen/../../.ci/zergatia.py" 1 <"$1")
  akatsa=${akatsa#" (status 1)"}
  echo "${akatsa#: }"
}
# markarik_ez DIR WHAT: no word of a name was run in DIR's builds.
markarik_ez() {
  [ ! -e "$1/marka" ] || huts "$2: a word of the folder's name was run: $(cat "$1/marka")"
}

# cmake: the names the policy refuses one by one, each of which must fail;
# those it takes, but for the sequences and the characters that make them
# or pair up (a '[' with a ']'), all in one name, which must build.
n=0
bakarrak=() bakarren_kasuak=() batera=() batera_izena=
for kasua in "${kasuak[@]}"; do
  karakterea_egin "$kasua"
  n=$((n + 1))
  karpeta=$lana/cmake/$n/a${karakterea}b
  if ! bide_araua cmake "$karpeta/iturria" >/dev/null; then
    # shellcheck disable=SC2016 # the sequences as they stand
    case $kasua in
      '$(x)' | '$(x y)' | '${x}' | '$$' | '$x' | '`x`' | '\x24' | '\x28' | '\x29' | '\x5b' | '\x5d' | '\x7b' | '\x7d') ;;
      *)
        batera+=("$kasua")
        batera_izena+=$karakterea
        continue
        ;;
    esac
  fi
  mkdir -p "$karpeta"
  bakarrak+=("$karpeta") bakarren_kasuak+=("$kasua")
  abiatu cmake_eraiki "$karpeta"
done
denak=$lana/cmake/denak/a${batera_izena}b
mkdir -p "$denak"
abiatu cmake_eraiki "$denak"
wait

for i in "${!bakarrak[@]}"; do
  karpeta=${bakarrak[i]} kasua=${bakarren_kasuak[i]}
  markarik_ez "$karpeta" "cmake, $kasua"
  if zergatik=$(bide_araua cmake "$karpeta/iturria"); then
    if [ "$(cat "$karpeta/egoera")" -eq 0 ]; then
      huts "cmake: the policy refuses $kasua ($zergatik), but the project builds there"
    else
      echo "ok: cmake refuses $kasua: $(lehen_akatsa "$karpeta/egunkaria")"
    fi
  elif [ "$(cat "$karpeta/egoera")" -eq 0 ]; then
    echo "ok: cmake takes $kasua"
  else
    huts "cmake: the policy takes $kasua, but the project fails there: $(lehen_akatsa "$karpeta/egunkaria")"
  fi
done
markarik_ez "$denak" "cmake, all in one name"
if [ "$(cat "$denak/egoera")" -eq 0 ]; then
  echo "ok: cmake takes, all in one name: $(printf '%q' "$batera_izena")"
else
  # Which of them: one by one.
  echo "the name of them all fails: $(lehen_akatsa "$denak/egunkaria")"
  for i in "${!batera[@]}"; do
    kasua=${batera[i]}
    karakterea_egin "$kasua"
    karpeta=$lana/cmake/bakarka/$i/a${karakterea}b
    mkdir -p "$karpeta"
    cmake_eraiki "$karpeta"
    [ "$(cat "$karpeta/egoera")" -eq 0 ] ||
      huts "cmake: the policy takes $kasua, but the project fails there: $(lehen_akatsa "$karpeta/egunkaria")"
  done
fi

# mapa: in the folders whose names CMake takes, the names the policy
# refuses for the map one by one, the rest in one name again.
bakarrak=() bakarren_kasuak=() batera_izena=
for i in "${!kasuak[@]}"; do
  kasua=${kasuak[i]}
  karakterea_egin "$kasua"
  karpeta=$lana/mapa/$i/a${karakterea}b
  ! bide_araua cmake "$karpeta/iturria" >/dev/null || continue
  if ! bide_araua mapa "$karpeta" >/dev/null; then
    # shellcheck disable=SC2016 # the sequences as they stand
    case $kasua in
      '$(x)' | '$(x y)' | '${x}' | '$$' | '$x' | '`x`' | '\x24' | '\x28' | '\x29' | '\x5b' | '\x5d' | '\x7b' | '\x7d') ;;
      *)
        batera_izena+=$karakterea
        continue
        ;;
    esac
  fi
  mkdir -p "$karpeta"
  bakarrak+=("$karpeta") bakarren_kasuak+=("$kasua")
  abiatu cmake_eraiki "$karpeta" mapa
done
denak=$lana/mapa/denak/a${batera_izena}b
mkdir -p "$denak"
abiatu cmake_eraiki "$denak" mapa
wait
for i in "${!bakarrak[@]}"; do
  karpeta=${bakarrak[i]} kasua=${bakarren_kasuak[i]}
  if zergatik=$(bide_araua mapa "$karpeta"); then
    # What a refused name runs is one of the ways it fails.
    if [ -e "$karpeta/marka" ]; then
      echo "ok: mapa refuses $kasua: a word of it was run: $(cat "$karpeta/marka")"
    elif [ "$(cat "$karpeta/egoera")" -eq 0 ]; then
      huts "mapa: the policy refuses $kasua ($zergatik), but the map holds there"
    else
      echo "ok: mapa refuses $kasua: $(lehen_akatsa "$karpeta/egunkaria")"
    fi
    continue
  fi
  markarik_ez "$karpeta" "mapa, $kasua"
  if [ "$(cat "$karpeta/egoera")" -ne 0 ]; then
    huts "mapa: the policy takes $kasua, but: $(lehen_akatsa "$karpeta/egunkaria")"
  fi
done
markarik_ez "$denak" "mapa, all in one name"
if [ "$(cat "$denak/egoera")" -eq 0 ]; then
  echo "ok: mapa takes, all in one name: $(printf '%q' "$batera_izena")"
else
  huts "mapa: the policy takes every character of $(printf '%q' "$batera_izena"), but: $(lehen_akatsa "$denak/egunkaria")"
fi

# lto_lotu DIR TMP [OPTION...]: GCC links the two objects in DIR/lekua
# with TMPDIR TMP and OPTION...; DIR/egoera says how it went: empty when it
# did no harm, else what it did.
lto_lotu() {
  local karpeta=$1 tmp=$2 egoera=0 ondorioa=
  shift 2
  # -flto=auto as CMake asks for it: the link's own jobs, through make,
  # where there is more than one partition, as in a program of some size
  # (GCC 14 compiles a single one itself): each function one here.
  (cd "$karpeta/lekua" && ZERRENDA_MARKA=$karpeta/marka TMPDIR=$tmp \
    g++ -O2 -flto=auto -flto-partition=max "$@" "$lana/lto/m.o" "$lana/lto/f.o" -o ../proba) >"$karpeta/egunkaria" 2>&1 || egoera=$?
  if [ "$egoera" -ne 0 ]; then
    ondorioa="the link failed ($(lehen_akatsa "$karpeta/egunkaria"))"
  elif ! "$karpeta/proba"; then
    ondorioa="the program it made does not run"
  elif [ -s "$karpeta/egunkaria" ]; then
    ondorioa="the link said: $(head -n 1 "$karpeta/egunkaria")"
  elif [ -n "$(find "$karpeta/lekua" -mindepth 1 -print -quit)" ]; then
    ondorioa="the link wrote into its folder: $(find "$karpeta/lekua" -mindepth 1 -print -quit)"
  elif [ -e "$karpeta/marka" ]; then
    ondorioa="a word of it was run"
  fi
  echo "$ondorioa" >"$karpeta/egoera"
}

# lto: GCC's link of two objects with link-time optimisation, a TMPDIR of
# each name (the name twice, so that a pair such as `x` is whole). Without
# make, GCC compiles the partitions one by one, itself, and pastes no path
# for a shell: there is nothing to check, and that is said.
lto_ezin=
if ! command -v g++ >/dev/null 2>&1; then
  lto_ezin="g++ is not installed: GCC's link-time optimiser cannot be checked"
elif ! command -v make >/dev/null 2>&1; then
  lto_ezin="make is not installed: GCC's link-time optimiser, which runs its jobs through make, cannot be checked"
fi
if [ -z "$lto_ezin" ]; then
  mkdir -p "$lana/lto"
  printf '%s\n' 'int f(int);' 'int main(int argc, char **) { return f(argc); }' >"$lana/lto/m.cpp"
  printf '%s\n' '__attribute__((noinline)) int f(int c) { return c - 1; }' >"$lana/lto/f.cpp"
  (cd "$lana/lto" && g++ -O2 -flto -c m.cpp -o m.o && g++ -O2 -flto -c f.cpp -o f.o)
  karpetak=() tmpak=()
  for i in "${!kasuak[@]}"; do
    karakterea_egin "${kasuak[i]}"
    karpeta=$lana/lto/$i
    tmp=$karpeta/a${karakterea}x${karakterea}b
    mkdir -p "$karpeta/lekua" "$tmp"
    karpetak+=("$karpeta") tmpak+=("$tmp")
    abiatu lto_lotu "$karpeta" "$tmp"
  done
  wait
  for i in "${!kasuak[@]}"; do
    karpeta=${karpetak[i]} kasua=${kasuak[i]}
    ondorioa=$(cat "$karpeta/egoera")
    if zergatik=$(bide_araua lto "${tmpak[i]}"); then
      if [ -z "$ondorioa" ]; then
        huts "lto: the policy refuses $kasua ($zergatik), but the link takes it"
      else
        echo "ok: lto refuses $kasua: $ondorioa"
      fi
    elif [ -n "$ondorioa" ]; then
      huts "lto: the policy takes $kasua, but $ondorioa"
    fi
  done
  echo "ok: lto takes every other name"
fi

# windres: a resource script of each name, compiled by that name from its
# folder, as windows/baliabideak_konpilatu.sh has windres do; a name
# refused must fail the compile, make it say anything or run a word of it.
windres=x86_64-w64-mingw32-windres
windres_ezin=
if command -v "$windres" >/dev/null 2>&1; then
  printf '%s\n' '#include <winresrc.h>' '1 VERSIONINFO' 'BEGIN' 'END' >"$lana/baliabideak.rc"
  windres_konpilatu() {
    local karpeta=$1 izena=$2 egoera=0 ondorioa=
    (cd "$karpeta" && ZERRENDA_MARKA=$karpeta/marka "$windres" -O coff -- "$izena" objektua.o) \
      >"$karpeta/egunkaria" 2>&1 || egoera=$?
    if [ "$egoera" -ne 0 ]; then
      ondorioa="the compile failed ($(lehen_akatsa "$karpeta/egunkaria"))"
    elif [ -s "$karpeta/egunkaria" ]; then
      ondorioa="the compile said: $(head -n 1 "$karpeta/egunkaria")"
    elif [ -e "$karpeta/marka" ]; then
      ondorioa="a word of it was run"
    fi
    echo "$ondorioa" >"$karpeta/egoera"
  }
  karpetak=() izenak=()
  for i in "${!kasuak[@]}"; do
    karakterea_egin "${kasuak[i]}"
    karpeta=$lana/windres/$i
    mkdir -p "$karpeta"
    izenak+=("a${karakterea}b.rc") karpetak+=("$karpeta")
    cp "$lana/baliabideak.rc" "$karpeta/${izenak[i]}"
    abiatu windres_konpilatu "$karpeta" "${izenak[i]}"
  done
  wait
  for i in "${!kasuak[@]}"; do
    karpeta=${karpetak[i]} kasua=${kasuak[i]}
    ondorioa=$(cat "$karpeta/egoera")
    if zergatik=$(bide_araua windres "${izenak[i]}"); then
      if [ -z "$ondorioa" ]; then
        huts "windres: the policy refuses $kasua ($zergatik), but windres takes it"
      else
        echo "ok: windres refuses $kasua: $ondorioa"
      fi
    elif [ -n "$ondorioa" ]; then
      huts "windres: the policy takes $kasua, but $ondorioa"
    fi
  done
  echo "ok: windres takes every other name"
else
  windres_ezin="$windres is not installed: the resource compiler's entry cannot be checked"
fi

# testbed: reprotest builds a trivial tree twice (nothing varied) with its
# testbed's folder under a TMPDIR of each name the policy refuses, one by
# one, and of all it takes, in one name; a refused name must fail it or
# run a word of it.
testbed_ezin=
if command -v reprotest >/dev/null 2>&1; then
  # reprotest runs in a session of its own: where its testbed's protocol
  # breaks, it exits and leaves the testbed's server running, which is then
  # ended with the session.
  testbed_eraiki() {
    local karpeta=$1 tmp=$2 egoera=0
    mkdir -p "$karpeta/zuhaitza" "$tmp"
    echo kaixo >"$karpeta/zuhaitza/sarrera.txt"
    # shellcheck disable=SC2016 # the inner shell's own $$ and arguments
    (cd "$karpeta/zuhaitza" && ZERRENDA_MARKA=$karpeta/marka TMPDIR=$tmp \
      setsid --wait bash -c 'echo "$$" >"$1"; exec "${@:2}"' saioa "$karpeta/saioa" \
      reprotest --verbosity 0 --vary=-all "mkdir -p out && cp sarrera.txt out/x" out/x) \
      </dev/null >"$karpeta/egunkaria" 2>&1 || egoera=$?
    [ ! -s "$karpeta/saioa" ] || pkill -KILL -s "$(cat "$karpeta/saioa")" || true
    [ ! -e "$karpeta/marka" ] || egoera=200
    echo "$egoera" >"$karpeta/egoera"
  }
  karpetak=() tmpak=() bakarren_kasuak=() batera_izena=
  for i in "${!kasuak[@]}"; do
    kasua=${kasuak[i]}
    karakterea_egin "$kasua"
    tmp=$lana/testbed/$i/a${karakterea}b
    if ! bide_araua testbed "$tmp" >/dev/null; then
      # shellcheck disable=SC2016 # the sequences as they stand
      case $kasua in
        '$(x)' | '$(x y)' | '${x}' | '$$' | '$x' | '`x`') ;;
        *)
          batera_izena+=$karakterea
          continue
          ;;
      esac
    fi
    karpetak+=("$lana/testbed/$i") tmpak+=("$tmp") bakarren_kasuak+=("$kasua")
    abiatu testbed_eraiki "$lana/testbed/$i" "$tmp"
  done
  denak=$lana/testbed/denak
  abiatu testbed_eraiki "$denak" "$denak/a${batera_izena}b"
  wait
  for i in "${!karpetak[@]}"; do
    karpeta=${karpetak[i]} kasua=${bakarren_kasuak[i]}
    if zergatik=$(bide_araua testbed "${tmpak[i]}"); then
      if [ "$(cat "$karpeta/egoera")" -eq 0 ]; then
        huts "testbed: the policy refuses $kasua ($zergatik), but reprotest takes it"
      else
        echo "ok: testbed refuses $kasua: $(grep -m 1 -E 'Error|Failure|failure' "$karpeta/egunkaria" || tail -n 1 "$karpeta/egunkaria")"
      fi
    elif [ "$(cat "$karpeta/egoera")" -ne 0 ]; then
      huts "testbed: the policy takes $kasua, but reprotest fails: $(tail -n 1 "$karpeta/egunkaria")"
    fi
  done
  if [ "$(cat "$denak/egoera")" -eq 0 ]; then
    echo "ok: testbed takes, all in one name: $(printf '%q' "$batera_izena")"
  else
    huts "testbed: the policy takes every character of $(printf '%q' "$batera_izena"), but reprotest fails: $(tail -n 1 "$denak/egunkaria")"
  fi
else
  testbed_ezin="reprotest is not installed: its testbed's entry cannot be checked"
fi

hutsik_ez || exit 1
[ -z "$testbed_ezin" ] || saltatu "$testbed_ezin (the other entries hold)"
[ -z "$windres_ezin" ] || saltatu "$windres_ezin (the other entries hold)"
[ -z "$lto_ezin" ] || saltatu "$lto_ezin (CMake's entries hold)"
echo "the path policy holds: every name it refuses fails with its tool, every other builds, and no word of a name was run"
