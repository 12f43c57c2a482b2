#!/usr/bin/env bash
# Builds the native and the Windows build under build/. Usage: build.sh [native|win|asan]...
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
builds=("$@"); [ ${#builds[@]} -gt 0 ] || builds=(native win)

for b in "${builds[@]}"; do
  case "$b" in
    native) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    asan)   args=(-DCMAKE_BUILD_TYPE=Debug -DZOLT_SANITIZE=ON) ;;
    win)    args=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake") ;;
    *) echo "unknown build: $b" >&2; exit 2 ;;
  esac
  cmake -S "$root" -B "$root/build/$b" "${args[@]}" >/dev/null
  cmake --build "$root/build/$b" -j "$jobs"
done
