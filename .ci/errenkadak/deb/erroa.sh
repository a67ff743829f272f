#!/usr/bin/env bash
# erroa.sh unshare|chroot DEST: makes the throwaway Debian root that
# autopkgtest installs the package into, with mmdebstrap: the essential
# packages, apt and apt-utils (autopkgtest serves the package to apt from
# a local folder with apt-ftparchive), for the release this machine runs.
#  unshare: as any user, in a user namespace; DEST.tar is the root as a
#           tarball, for autopkgtest's unshare runner.
#  chroot:  as root; DEST is the root as a folder, for the chroot runner.
# Its log is DEST.log. HOME and TMPDIR are the caller's.
set -euo pipefail
modua=$1
helburua=$2
hemen=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=lagungarriak.sh
. "$hemen/lagungarriak.sh"

ispilua=$(debian_ispilua)
banaketa=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")

aukerak=(--variant=apt --include=apt-utils
  # Nothing in the tests reads documentation or translations.
  --dpkgopt='path-exclude=/usr/share/doc/*' --dpkgopt='path-exclude=/usr/share/locale/*')
case $modua in
  unshare) aukerak+=(--mode=unshare --format=tar) helburua=$helburua.tar ;;
  chroot) aukerak+=(--mode=root --format=directory) ;;
  *) echo "usage: $0 unshare|chroot DEST" >&2; exit 2 ;;
esac
if ! mmdebstrap "${aukerak[@]}" "$banaketa" "$helburua" "$ispilua" >"$2.log" 2>&1; then
  huts_egin "mmdebstrap could not make the root" "$2.log" 80
fi
