#!/usr/bin/env bash
# erakusleak.sh SOURCE_DIR: the documents' pointers lead somewhere. In
# README.md and doc/*.md:
#  - every relative link names a file or folder, from the document's folder;
#  - every path of the tree in a code span (`src/...`, `.ci/...`, a glob
#    such as `src/akatsak.*`, a path with its :LINE) names one, from the
#    root;
#  - every file name in the prose (kostua.md, deb/kostua.sh) names one, from
#    the document's folder, the root, or as the end of a path of the tree.
# Fenced and indented code is left out: its commands run from elsewhere.
# And each figure of the table below is stated where it is said, beside
# the name of the file that measures or enforces it, and that file holds it.
set -euo pipefail
iturburua=$(realpath "$1")
cd "$iturburua"
txarrak=0
k=$'\x60'  # a code span's backquote
huts() { echo "FAIL: $*"; txarrak=1; }

# Named in the documents as files that do not exist yet, with why.
falta_onartuak=(
  debian/watch  # for a sponsor to add once upstream has a public home (paketea.md)
)
# The tree's own paths, for a name that gives only a path's end.
mapfile -t zuhaitza < <(find . -path ./build -prune -o -path ./.git -prune -o -type f -print | sed 's|^\./||')

badago() {  # badago PATH: whether PATH, a glob maybe, names something here
  local bidea
  # shellcheck disable=SC2086 # split and expanded, as a glob
  for bidea in $1; do
    [ -e "$bidea" ] && return 0
  done
  return 1
}
amaiera_da() {  # amaiera_da NAME: whether NAME ends a path of the tree
  local bidea
  for bidea in "${zuhaitza[@]}"; do
    if [ "$bidea" = "$1" ] || [[ $bidea == */"$1" ]]; then
      return 0
    fi
  done
  return 1
}

estekak=0 bideak=0 izenak=0 zifrak=0
# A path in a code span loses the punctuation after it, then its :LINE.
puntuazioa='^(.*[^.,;:)])[.,;:)]+$'
lerroa='^(.+):[0-9A-Z]+$'
for dokumentua in README.md doc/*.md; do
  karpeta=$(dirname "$dokumentua")
  # The document without its fenced and indented code.
  testua=$(awk '/^ *```/ {kodea = !kodea; next} !kodea && !/^    / {print}' "$dokumentua")

  while read -r helburua; do
    [ -n "$helburua" ] || continue
    case $helburua in [a-z]*:* | '#'*) continue ;; esac
    (cd "$karpeta" && badago "${helburua%%#*}") || huts "$dokumentua links to $helburua, which $karpeta/ does not hold"
    estekak=$((estekak + 1))
  done < <(grep -oE '\]\([^)]*\)' <<<"$testua" | sed -E 's/^\]\(//; s/\)$//')

  while read -r hitza; do
    hitza=${hitza%"'s"}
    [[ $hitza =~ $puntuazioa ]] && hitza=${BASH_REMATCH[1]}
    [[ $hitza =~ $lerroa ]] && hitza=${BASH_REMATCH[1]}
    [[ $hitza =~ ^(src|test|doc|bench|windows|debian|\.ci|toolchains|ezarpenak|argitalpena)/ ||
      $hitza =~ ^(CMakeLists\.txt|CMakePresets\.json|LICENSE|README\.md)$ ]] || continue
    [[ " ${falta_onartuak[*]} " == *" $hitza "* ]] && continue
    badago "$hitza" || huts "$dokumentua names $hitza, which the tree does not hold"
    bideak=$((bideak + 1))
  done < <(grep -oE "${k}[^${k}]+${k}" <<<"$testua" | tr -d "$k" | tr ' ' '\n')

  while read -r izena; do
    (cd "$karpeta" && badago "$izena") || badago "$izena" || amaiera_da "$izena" ||
      huts "$dokumentua names $izena, which is no file of the tree"
    izenak=$((izenak + 1))
  done < <(sed -E "s/${k}[^${k}]*${k}//g; s/\\]\\([^)]*\\)/]/g" <<<"$testua" |
    grep -oE '[A-Za-z0-9_./-]+\.(md|sh|cmake|cpp|hpp|c|in)\b' | sort -u)
done

# Figures and where they live:
#   FILE | the figure as FILE says it | the file that measures or holds it | the figure there
while IFS='|' read -r dokumentua zifra iturria neurria; do
  [ -n "$dokumentua" ] || continue
  # Lines joined, and a comment's leading #s dropped, so that a figure may
  # wrap.
  esana=$(sed -E 's/^[[:space:]]*#*[[:space:]]*//' "$dokumentua" | tr -s ' \n' ' ')
  zifrak=$((zifrak + 1))
  grep -q -F -- "$zifra" <<<"$esana" || huts "$dokumentua no longer says '$zifra'"
  grep -q -F -- "$iturria" <<<"$esana" || huts "$dokumentua says '$zifra' but does not name $iturria, where it lives"
  if [ ! -f "$iturria" ]; then
    huts "$iturria, where $dokumentua's '$zifra' lives, is gone"
  elif ! grep -q -F -- "$neurria" "$iturria"; then
    huts "$dokumentua says '$zifra', but $iturria does not hold '$neurria'"
  fi
done <<'EOF_ZIFRAK'
doc/kostua.md|to 1.35 times a floor|.ci/errenkadak/deb/kostua.sh|muga=1.35
doc/bertsioak.md|1.35 times the floor|.ci/errenkadak/deb/kostua.sh|muga=1.35
doc/kostua.md|guard fails above 7,810|bench/instrukzio_muga.sh|muga=${BUDGET:-7810}
CMakeLists.txt|gives the counts and the commands that measure them|doc/kostua.md|LD_DEBUG=statistics
EOF_ZIFRAK
[ "$txarrak" -eq 0 ] || exit 1
echo "README.md and doc/*.md: $estekak links, $bideak paths and $izenak file names lead to the tree; $zifrak figures are where they are measured"
