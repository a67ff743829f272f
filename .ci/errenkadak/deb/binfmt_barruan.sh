#!/usr/bin/env bash
# binfmt_barruan.sh CONF EMULATOR -- COMMAND...: runs COMMAND where the
# kernel hands the programs that CONF (a /usr/lib/binfmt.d/qemu-NAME.conf)
# matches to EMULATOR (a qemu-NAME-static), without touching this
# machine's binfmt_misc. It must run as root of a user namespace with a
# mount namespace of its own (unshare --user --map-root-user --mount
# --fork): there binfmt_misc, mounted anew (Linux 6.7 and later), is that
# namespace's own instance, and what is registered in it ends with it.
# The handler takes CONF's magic and mask, EMULATOR as interpreter, and
# flag F: the kernel opens EMULATOR now, so it is found whatever root or
# folder the programs later run in.
set -euo pipefail
conf=$1
emulatzailea=$2
[ "$3" = -- ] || { echo "usage: $0 CONF EMULATOR -- COMMAND..." >&2; exit 2; }
shift 3
karpeta=/proc/sys/fs/binfmt_misc
mount -t binfmt_misc binfmt_misc "$karpeta"
# :name:type:offset:magic:mask:interpreter:flags
IFS=: read -r _ izena mota desplazamendua magia maskara _ _ <"$conf"
[ "$mota" = M ] || { echo "$conf: not a magic-number handler" >&2; exit 1; }
printf ':%s:M:%s:%s:%s:%s:F\n' "$izena" "$desplazamendua" "$magia" "$maskara" "$emulatzailea" >"$karpeta/register"
grep -qx enabled "$karpeta/$izena" || { echo "$izena: the handler is not enabled" >&2; exit 1; }
exec "$@"
