#!/usr/bin/env bash
# Builds one configuration: native (pure logic and its tests), i686 (the product)
# or x86_64 (the build that runs under Wine, with its tests).
#     scripts/build.sh native|i686|x86_64 [TARGET...]   (default: everything)
set -euo pipefail
cd "$(dirname "$0")/.."

arch="${1:-}"
shift || true
case "$arch" in
  native) toolchain=() ;;
  i686|x86_64) toolchain=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-$arch.cmake") ;;
  *) echo "usage: $0 native|i686|x86_64" >&2; exit 2 ;;
esac

cmake -S . -B "build/$arch" -G Ninja "${toolchain[@]}" >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "build/$arch" -j "$(nproc)" "${targets[@]}"
