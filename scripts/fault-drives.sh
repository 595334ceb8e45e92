#!/usr/bin/env bash
# A disk for the end-to-end tests that can fill up and be made read-only: a
# small tmpfs, mounted as root and mapped into the Wine prefix as drive T:.
# Wine runs the tests as root here, and root writes through every permission
# bit and read-only attribute; only a read-only mount refuses it, and only a
# small file system runs out of room.
#
#     scripts/wine-env.sh BUILD_DIR private -- scripts/fault-drives.sh -- COMMAND [ARGS...]
#
# The command sees
#     TAPESTRA_E2E_FAULT_DRIVE    "T:\", the tmpfs (16 MiB)
#     TAPESTRA_E2E_FAULT_CONTROL  a Windows path of a folder where a test asks for
#                                 a remount: it creates an empty file "readonly" or
#                                 "writable" there, which disappears once done (or
#                                 is replaced by "<name>.failed" holding the error).
# Without root or without mount, the command runs without them and the tests
# that need the drive are skipped with a note.
set -uo pipefail

if [ "${1:-}" != -- ] || [ $# -lt 2 ]; then
  echo "usage: $0 -- COMMAND [ARGS...]  (inside a bed of scripts/wine-env.sh)" >&2
  exit 2
fi
shift
if [ -z "${WINEPREFIX:-}" ] || [ -z "${WINE_ENV_RUN_DIR:-}" ]; then
  echo "fault-drives: run me inside a bed of scripts/wine-env.sh" >&2
  exit 2
fi

mount_point="$WINE_ENV_RUN_DIR/fault-drive"
control="$WINE_ENV_RUN_DIR/fault-control"
link="$WINEPREFIX/dosdevices/t:"
agent=""

cleanup() {
  [ -n "$agent" ] && kill "$agent" 2>/dev/null && wait "$agent" 2>/dev/null
  rm -f "$link"
  if mountpoint -q "$mount_point" 2>/dev/null; then
    umount "$mount_point" 2>/dev/null || umount -l "$mount_point" 2>/dev/null
  fi
  rm -rf "$control"
  rmdir "$mount_point" 2>/dev/null
}

# Carries out the tests' remount requests until it is ended.
serve_requests() {
  local request mode
  while :; do
    for request in readonly writable; do
      [ -e "$control/$request" ] || continue
      mode=rw
      [ "$request" = readonly ] && mode=ro
      if ! mount -o "remount,$mode" "$mount_point" >"$control/$request.log" 2>&1; then
        mv "$control/$request.log" "$control/$request.failed"
      fi
      rm -f "$control/$request" "$control/$request.log"
    done
    sleep 0.05
  done
}

mkdir -p "$mount_point" "$control"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=16m,mode=0777 tapestra-fault "$mount_point" 2>/dev/null; then
  trap cleanup EXIT
  trap 'exit 130' INT TERM
  ln -sfn "$mount_point" "$link"
  serve_requests </dev/null >/dev/null 2>&1 &
  agent=$!
  export TAPESTRA_E2E_FAULT_DRIVE='T:\'
  export TAPESTRA_E2E_FAULT_CONTROL="Z:${control//\//\\}"
else
  echo "fault-drives: cannot mount a tmpfs (needs root); the full-disk and read-only tests will be skipped" >&2
  rmdir "$mount_point" "$control" 2>/dev/null
fi

"$@"
exit $?
