#!/usr/bin/env bash
# paketea.sh BUILD_DIR: builds the .deb with CPack and checks its contents
# and control fields.
set -euo pipefail
build_dir=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build_dir" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/*.deb)
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/erakutsi_zerrenda ./usr/share/man/man1/erakutsi_zerrenda.1; do
  grep -q " $path\$" <<<"$contents" || { echo "FAIL: $path not in $(basename "$deb")"; echo "$contents"; exit 1; }
done
[ "$(dpkg-deb -f "$deb" Package)" = erakutsi-zerrenda ]
[ "$(dpkg-deb -f "$deb" Section)" = utils ]
dpkg-deb -f "$deb" Maintainer | grep -q '<.*@.*>'
echo "$(basename "$deb"): $(dpkg-deb -f "$deb" Version), depends: '$(dpkg-deb -f "$deb" Depends)'"
