#!/usr/bin/env bash
# erroan_sartu.sh ROOT COMMAND...: runs COMMAND (as root) with ROOT as its
# root directory, as a root of its own and not a chroot: bubblewrap binds
# ROOT, with what is mounted in it, as the root of a mount namespace of its
# own (pivot_root), devices usable and this namespace's own /proc bound
# over the one mounted in ROOT: that one may be read-only, and a user
# namespace inside writes its maps there and mounts a /proc of its own,
# which the kernel allows only where a whole, unhidden /proc is already
# mounted (bubblewrap's --proc hides parts of it). The old root is gone
# from there. The kernel refuses a user namespace to a process in a
# chroot; in a root entered this way, the checks that make one (the
# package's clean builds, say) can run.
#
# Where this process is itself in a chroot (/ is no mount point), pivot_root
# is refused: there ROOT is entered by chroot, and a line says so; what then
# needs a user namespace inside says so itself.
set -euo pipefail
erroa=$(realpath "${1:?usage: erroan_sartu.sh ROOT COMMAND...}")
shift
# Only the standard streams go in (deskriptoreak_itxi).
# shellcheck source=../../test/egiaztapenak/lagungarriak.sh
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../../test/egiaztapenak/lagungarriak.sh"
deskriptoreak_itxi
if mountpoint -q /; then
  exec bwrap --dev-bind "$erroa" / --bind /proc /proc -- "$@"
fi
echo "erroan_sartu.sh: / is no mount point here (a chroot): $erroa entered by chroot, where no user namespace can be made" >&2
exec chroot "$erroa" "$@"
