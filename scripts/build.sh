#!/usr/bin/env bash
# Builds the native and the Windows build under build/.
# Usage: build.sh [native|win|asan]... [-- TARGET...]
# Without targets each build is built whole; with them only those targets.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
builds=() targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --) shift; targets=("$@"); break ;;
    *) builds+=("$1"); shift ;;
  esac
done
[ ${#builds[@]} -gt 0 ] || builds=(native win)

for b in "${builds[@]}"; do
  case "$b" in
    native) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    asan)   args=(-DCMAKE_BUILD_TYPE=Debug -DZOLT_SANITIZE=ON) ;;
    win)    args=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake") ;;
    *) echo "unknown build: $b" >&2; exit 2 ;;
  esac
  cmake -S "$root" -B "$root/build/$b" "${args[@]}" >/dev/null
  cmake --build "$root/build/$b" -j "$jobs" ${targets[@]:+--target "${targets[@]}"}
done
