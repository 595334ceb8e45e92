#!/usr/bin/env bash
# Runs a command where Wine's 32-bit half works: 32-bit (i386) Linux programs
# must execute, which Wine needs for every 32-bit Windows program.
#
#     scripts/i386.sh -- COMMAND [ARGS...]
#
# - Where the kernel runs them itself, the command runs as it is.
# - Else the i386 programs run under the processor emulator of
#   qemu-user-static, registered with binfmt_misc for this command alone:
#   in a user and mount namespace of its own (Linux 6.7 and later give each
#   user namespace its own binfmt_misc), so the machine and every other Wine
#   bed go on as before. Where that is not possible either, the format is
#   registered for the whole machine, once.
#   Two settings bring a 32-bit Wine process's start from a minute or more
#   down to seconds: the emulator gives its guest 2.25 GiB of address space
#   (QEMU_RESERVED_VA), and noreplace.c, preloaded into the 32-bit processes,
#   answers Wine's reservations beyond that at once (see there).
#
# The command sees WINE_ENV_WINE32, the path of Wine's 32-bit loader, which
# makes scripts/wine-env.sh use a template prefix booted by it, with the
# 32-bit half.
set -euo pipefail

if [ "${1:-}" != -- ] || [ $# -lt 2 ]; then
  echo "usage: $0 -- COMMAND [ARGS...]" >&2
  exit 2
fi
shift
root=$(cd "$(dirname "$0")/.." && pwd)

wine32=$(dpkg -L wine32 2>/dev/null | grep 'wine/wine$' | head -n 1) || true
if [ -z "$wine32" ] || [ ! -x "$wine32" ]; then
  echo "i386: Wine's 32-bit loader was not found (is wine32:i386 installed? see scripts/setup.sh)" >&2
  exit 1
fi
export WINE_ENV_WINE32="$wine32"

if "$wine32" --version </dev/null >/dev/null 2>&1; then
  exec "$@"
fi

emulator=/usr/bin/qemu-i386-static
if [ ! -x "$emulator" ]; then
  echo "i386: this machine cannot run 32-bit programs and $emulator is missing (see scripts/setup.sh)" >&2
  exit 1
fi

# The preloaded library, for both word sizes: the dynamic loader picks the
# folder by $LIB, and the 64-bit one is empty, so 64-bit processes load it quietly.
# Each is built under a name of this run's own and then renamed into place,
# so that another run starting meanwhile loads either the old or the new one,
# never a half-written one.
preload="$root/build/i386-preload"
library=libtapestra-noreplace.so
if [ ! -f "$preload/lib/i386-linux-gnu/$library" ] ||
  [ "$root/scripts/i386/noreplace.c" -nt "$preload/lib/i386-linux-gnu/$library" ]; then
  mkdir -p "$preload/lib/i386-linux-gnu" "$preload/lib/x86_64-linux-gnu"
  gcc -O2 -fPIC -shared -nostdlib -o "$preload/lib/x86_64-linux-gnu/$library.$$" -x c /dev/null
  mv -f "$preload/lib/x86_64-linux-gnu/$library.$$" "$preload/lib/x86_64-linux-gnu/$library"
  gcc -m32 -O2 -Wall -Wextra -Wpedantic -Werror -fPIC -shared -nostdlib \
    -o "$preload/lib/i386-linux-gnu/$library.$$" "$root/scripts/i386/noreplace.c"
  mv -f "$preload/lib/i386-linux-gnu/$library.$$" "$preload/lib/i386-linux-gnu/$library"
fi
export QEMU_RESERVED_VA=0x90000000
export LD_PRELOAD="$preload/\$LIB/$library${LD_PRELOAD:+ $LD_PRELOAD}"

magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
registration=":qemu-i386:M::$magic:$mask:$emulator:F"

# Mounts binfmt_misc where it is not mounted and registers the emulator for
# i386 programs unless it is registered already.
register() {
  local misc=/proc/sys/fs/binfmt_misc
  mountpoint -q "$misc" || mount -t binfmt_misc binfmt_misc "$misc" || return 1
  if [ ! -e "$misc/qemu-i386" ]; then
    printf '%s' "$registration" >"$misc/register" || return 1
  fi
  [ "$(head -n 1 "$misc/qemu-i386")" = enabled ] || echo 1 >"$misc/qemu-i386"
}

private_binfmt_works() {
  unshare --user --map-root-user --mount --fork \
    sh -c 'mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc' </dev/null >/dev/null 2>&1
}

# In the private namespace binfmt_misc is mounted afresh, the namespace's own
# instance, before register() looks: the mount table copied from the machine
# may show the machine's instance mounted there already.
if private_binfmt_works; then
  export -f register
  export registration
  exec unshare --user --map-root-user --mount --fork \
    bash -c 'mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc && register && exec "$@"' i386 "$@"
fi

echo "i386: no binfmt_misc of its own here; registering $emulator for i386 programs on this machine" >&2
register
exec "$@"
