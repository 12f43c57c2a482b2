#!/usr/bin/env bash
# Puts the demo installation package together from demo/package and the
# Windows build: a distribution folder with setup.exe, setup.dat (the
# password-protected package archive), readme.txt and license.txt, and
# setup.ini when one is given.
# Usage: make-package.sh [--build DIR] [--out DIR] [--ini FILE]
# The build must already hold setup.exe, tavrunex.exe and Vireo.exe.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/win"; out="$root/build/dist"; ini=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$(realpath "$2"); shift 2 ;;
    --out) out=$(realpath -m "$2"); shift 2 ;;
    --ini) ini=$(realpath "$2"); shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--out DIR] [--ini FILE]" >&2; exit 2 ;;
  esac
done

setup_exe="$build/app/setup.exe"; uninstaller="$build/uninstall/tavrunex.exe"; vireo="$build/demo/Vireo.exe"
for f in "$setup_exe" "$uninstaller" "$vireo"; do
  [ -f "$f" ] || { echo "missing $f: build the Windows build first" >&2; exit 1; }
done
# The archive's password is the build's setting, the one setup.exe was built with.
password=$(sed -n 's/^ZOLT_PACKAGE_PASSWORD:STRING=//p' "$build/CMakeCache.txt")
[ -n "$password" ] || { echo "no package password in $build/CMakeCache.txt" >&2; exit 1; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
src="$root/demo/package"

# Texts are kept in UTF-8 with LF; the package carries them as the program
# reads them: CP1251 with CR LF.
to_windows_text() { iconv -f UTF-8 -t CP1251 "$1" | sed 's/$/\r/' > "$2"; }

cp "$vireo" "$stage/Vireo.exe"
cp "$src/loadzolt.dat" "$src/KV4.pdf" "$stage/"
to_windows_text "$src/readme.txt" "$stage/readme.txt"
to_windows_text "$src/license.txt" "$stage/license.txt"
# Default settings and the environment's results file: the installer places
# them only where none exist, so a reinstallation keeps the student's.
to_windows_text "$src/KV.INI" "$stage/KV.INI"
to_windows_text "$src/ZOLT.ini" "$stage/ZOLT.ini"
# One 79-byte record (length byte 78, then the text padded with blanks):
# the header naming the environment, as the setup program expects it.
printf '\x4e%-78s' 'ZOLT User|10ZOLT1' > "$stage/Results.vro"
(cd "$src" && find SAMPLES -type d) | while read -r d; do mkdir -p "$stage/$d"; done
(cd "$src" && find SAMPLES -type f -name '*.pas') | while read -r f; do to_windows_text "$src/$f" "$stage/$f"; done
mkdir -p "$stage/SYSTEM"
cp "$uninstaller" "$stage/SYSTEM/tavrunex.exe"
# Symbols only make the download bigger.
i686-w64-mingw32-strip "$stage/Vireo.exe" "$stage/SYSTEM/tavrunex.exe"

rm -rf "$out"; mkdir -p "$out"
# Traditional ZIP encryption, as the installer's engine reads it; no
# directory entries and no extra fields, only the files.
(cd "$stage" && zip -q -r -D -X -P "$password" "$out/setup.dat" \
   Vireo.exe loadzolt.dat KV.INI ZOLT.ini Results.vro readme.txt license.txt KV4.pdf SAMPLES SYSTEM)
cp "$setup_exe" "$out/setup.exe"
cp "$stage/readme.txt" "$stage/license.txt" "$out/"
[ -z "$ini" ] || cp "$ini" "$out/setup.ini"
echo "Package: $out"
ls -l "$out"
