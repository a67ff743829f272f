#!/usr/bin/env bash
# instalazioa.sh BUILD_DIR ZIP NAME EXE: what a Windows user installs.
# `cmake --install BUILD_DIR` into an empty prefix must give
# bin/erakutsi_zerrenda.exe, LICENSE.txt and README.txt and nothing else,
# each a plain file whose name Windows runs or opens: no symlink, only
# .exe and .txt names, the .exe a PE file (no man page, no versioned
# name). ZIP must hold the same files, NAME/ and the file's own name for
# each, byte for byte. EXE, the build tree's program, must be a plain file
# of that name too, with no versioned name beside it.
set -euo pipefail
eraikuntza=$1
zipa=$2
izena=$3
exekutagarria=$4
lana=$(mktemp -d)
trap 'rm -rf "$lana"' EXIT
txarrak=0
huts() { echo "FAIL: $*"; txarrak=1; }

# izen_ona FILE WHAT: whether a Windows user can run or open FILE by its
# name; WHAT names it in a failure.
izen_ona() {
  if [ -L "$1" ]; then
    huts "$2 is a symlink (to $(readlink "$1")), which does not survive a copy to Windows"
  elif [ ! -f "$1" ]; then
    huts "$2 is not a plain file"
  else
    case $(basename "$1") in
      *.exe) [ "$(head -c 2 "$1")" = MZ ] || huts "$2 is not a Windows executable" ;;
      *.txt) ;;
      *) huts "$2 is a name Windows neither runs nor opens" ;;
    esac
  fi
}

izen_ona "$exekutagarria" "the build tree's $(basename "$exekutagarria")"
[ "$(basename "$exekutagarria")" = erakutsi_zerrenda.exe ] ||
  huts "the build tree's program is $(basename "$exekutagarria"), not erakutsi_zerrenda.exe"
for bestea in "$exekutagarria"?*; do
  [ -e "$bestea" ] || [ -L "$bestea" ] || continue
  huts "the build tree holds $(basename "$bestea") beside the program"
done

aurrizkia=$lana/aurrizkia
if ! env -u DESTDIR cmake --install "$eraikuntza" --prefix "$aurrizkia" >"$lana/instalazioa.log" 2>&1; then
  echo "FAIL: the install failed:"
  cat "$lana/instalazioa.log"
  exit 1
fi
instalatuak=$(cd "$aurrizkia" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
espero=$(printf '%s\n' LICENSE.txt README.txt bin/erakutsi_zerrenda.exe)
if [ "$instalatuak" != "$espero" ]; then
  printf 'FAIL: the install holds\n%s\ninstead of\n%s\n' "$instalatuak" "$espero"
  txarrak=1
fi
while read -r bidea; do
  izen_ona "$aurrizkia/$bidea" "the installed $bidea"
done <<<"$instalatuak"

# The zip against the install: the same names, the same bytes.
mkdir "$lana/ireki"
unzip -q "$zipa" -d "$lana/ireki"
sarrerak=$(unzip -Z1 "$zipa" | LC_ALL=C sort)
espero_sarrerak=$(while read -r bidea; do echo "$izena/$(basename "$bidea")"; done <<<"$instalatuak" | LC_ALL=C sort)
if [ "$sarrerak" != "$espero_sarrerak" ]; then
  printf 'FAIL: the zip holds\n%s\nbut the install\n%s\n' "$sarrerak" "$instalatuak"
  txarrak=1
fi
while read -r bidea; do
  sarrera=$lana/ireki/$izena/$(basename "$bidea")
  if [ -f "$sarrera" ] && ! cmp -s "$aurrizkia/$bidea" "$sarrera"; then
    huts "the zip's $izena/$(basename "$bidea") is not the installed $bidea"
  fi
done <<<"$instalatuak"
[ "$txarrak" -eq 0 ] || exit 1
echo "installed, as the zip holds them: $(cd "$aurrizkia" && find . -type f -printf '%P (%s bytes)\n' | LC_ALL=C sort | tr '\n' ' ')"
