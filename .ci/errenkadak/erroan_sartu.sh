#!/usr/bin/env bash
# erroan_sartu.sh ROOT COMMAND...: runs COMMAND (as root) with ROOT as its
# root directory, as a root of its own and not a chroot: in a mount
# namespace of its own, ROOT is bound onto itself and made the namespace's
# root by pivot_root, as bubblewrap and systemd-nspawn do, and the old root
# is unmounted there. The kernel refuses a user namespace to a process in a
# chroot; in a root entered this way, the checks that make one (the
# package's clean builds, say) can run.
#
# Where this process is itself in a chroot (/ is no mount point), no mount
# namespace can be made private and pivot_root is refused: there ROOT is
# entered by chroot, and a line says so; what then needs a user namespace
# inside says so itself.
set -euo pipefail
if [ "${1:-}" = --barruan ]; then
  # In the new mount namespace.
  erroa=$2
  shift 2
  mount --rbind "$erroa" "$erroa"
  cd "$erroa"
  zaharra=.erroan_sartu.zaharra
  mkdir -p "$zaharra"
  pivot_root . "$zaharra"
  cd /
  umount -l "/$zaharra"
  rmdir "/$zaharra"
  exec "$@"
fi
erroa=$(realpath "${1:?usage: erroan_sartu.sh ROOT COMMAND...}")
shift
if mountpoint -q /; then
  exec unshare --mount --propagation private -- bash "$(realpath "${BASH_SOURCE[0]}")" --barruan "$erroa" "$@"
fi
echo "erroan_sartu.sh: / is no mount point here (a chroot): $erroa entered by chroot, where no user namespace can be made" >&2
exec chroot "$erroa" "$@"
