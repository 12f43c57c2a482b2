#!/usr/bin/env bash
# Extraction benchmark: zextract against unzip and bsdtar, the installer
# against zextract, the engine's hot paths against zlib and libdeflate. Usage:
#   bench/run.sh [--scale S] [--rounds N] [--only TEXT]
# --scale 0.1 makes data sets a tenth of the full size for quick runs. Data
# and archives are kept under build/bench-data and rebuilt only when missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
scale=1
rounds=5
only=()
while [ $# -gt 0 ]; do
  case "$1" in
    --scale) scale="$2"; shift 2 ;;
    --rounds) rounds="$2"; shift 2 ;;
    --only) only=(--only "$2"); shift 2 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done

need=(zip unzip libarchive-tools time zlib1g-dev libdeflate-dev cmake g++ python3)
missing=()
for p in "${need[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# zextract is linked statically, as the product executable is: loading the
# C++ runtime dynamically alone costs about a megabyte of resident memory.
build="$root/build/bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZOLT_TESTS=OFF -DCMAKE_EXE_LINKER_FLAGS=-static >/dev/null
cmake --build "$build" -j 2 --target zextract zolt_installer >/dev/null 2>&1
g++ -std=c++20 -O2 -Wall -Wextra -Wno-unused-parameter -I"$root" "$root/bench/engine_bench.cpp" \
  "$build/zip/libzolt_zip.a" "$build/platform/libzolt_platform.a" -lz -ldeflate -o "$build/engine_bench"
# The installer's copying phase, headless, linked as zextract is.
g++ -std=c++20 -O2 -Wall -Wextra -Wno-unused-parameter -I"$root" -I"$build/generated" -static \
  "$root/bench/install_bench.cpp" "$build/installer/libzolt_installer.a" "$build/zip/libzolt_zip.a" \
  "$build/platform/libzolt_platform.a" -o "$build/install_bench"
password=$(sed -n 's/^ZOLT_PACKAGE_PASSWORD:STRING=//p' "$build/CMakeCache.txt")

work="$root/build/bench-data/scale-$scale"
if [ ! -f "$work/.done" ]; then
  rm -rf "$work"
  mkdir -p "$work"
  echo "building the data sets (scale $scale)..."
  python3 "$root/bench/gen_data.py" "$work/data" --scale "$scale"
  (
    cd "$work/data"
    zip -q -r -6 ../tree-d6.zip tree
    zip -q -r -0 ../tree-st.zip tree
    zip -q -r -6 -P benchpass ../tree-enc.zip tree
    zip -q -6 ../text-d6.zip text
    zip -q -r -6 ../many-d6.zip many
  )
  touch "$work/.done"
fi
if [ ! -f "$work/many-d6.zip" ]; then
  [ -d "$work/data/many" ] || python3 "$root/bench/gen_data.py" "$work/data" --scale "$scale" --many-only
  (cd "$work/data" && zip -q -r -6 ../many-d6.zip many)
fi
if [ ! -f "$work/package.zip" ]; then
  [ -d "$work/data/package" ] || python3 "$root/bench/gen_data.py" "$work/data" --scale "$scale" --package-only
  (cd "$work/data/package" && zip -q -r -X -6 -P "$password" ../../package.zip .)
fi

python3 "$root/bench/measure.py" --work "$work" --zextract "$build/tools/zextract" \
  --engine-bench "$build/engine_bench" --install-bench "$build/install_bench" --package-password "$password" --legacy "$root/tests/data/zip" --rounds "$rounds" "${only[@]}"
