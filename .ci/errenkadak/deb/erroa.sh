#!/usr/bin/env bash
# erroa.sh buildd|proba DEST: makes a clean root of the release this machine
# runs, as a tarball at DEST, with mmdebstrap:
#  buildd: the buildds' root (--variant=buildd: the essential packages, apt
#          and build-essential), which sbuild builds in;
#  proba:  the smaller root (--variant=apt) that piuparts installs the
#          package into, and autopkgtest's unshare runner tests it in; as a
#          .tar.gz, which is what piuparts unpacks.
# As root by mmdebstrap's root mode, as another user in a user namespace.
# DEST's folder is one that a user namespace's ids may enter (deb.sh's
# temporary folder), and mmdebstrap's own work goes there too. Its log is
# DEST.log.
set -euo pipefail
aldaera=$1
helburua=$2
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"

aukerak=()
case $aldaera in
  buildd) aukerak+=(--variant=buildd) ;;
  # Nothing in the tests reads documentation or translations.
  proba) aukerak+=(--variant=apt --dpkgopt='path-exclude=/usr/share/doc/*' --dpkgopt='path-exclude=/usr/share/locale/*') ;;
  *) echo "usage: $0 buildd|proba DEST" >&2; exit 2 ;;
esac
if [ "$(id -u)" -eq 0 ]; then aukerak+=(--mode=root); else aukerak+=(--mode=unshare); fi
banaketa_ezarri
egunkaria=$helburua.log
if ! TMPDIR=$(dirname "$helburua") mmdebstrap "${aukerak[@]}" "$banaketa" "$helburua" \
  "$(debian_ispilua)" >"$egunkaria" 2>&1; then
  # apt's word for a Release file past its Valid-Until.
  if iraungi_lerroa=$(grep -m 1 -E 'is (no longer valid|expired)' "$egunkaria"); then
    huts_egin "the archive $(debian_ispilua) gives Debian $banaketa's Release file past its date, and apt refuses it (${iraungi_lerroa#[EW]: }): set ZERRENDA_DEBIAN_ISPILUA to a mirror whose copy is current" "$egunkaria" 40
  fi
  huts_egin "mmdebstrap could not make the $aldaera root: $(lehen_akatsa "$egunkaria")" "$egunkaria" 40
fi
echo "$aldaera root of Debian $banaketa: $(du -h "$helburua" | cut -f1)"
