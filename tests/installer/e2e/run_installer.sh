#!/usr/bin/env bash
# Stages an installation package around the installer and plays a scenario
# against it. Usage: run_installer.sh installer.exe scenario driver.exe outdir
# A scenario's "# package:" line lists what the package holds besides the
# installer: archive, readme, license (all three when the line is missing).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exe=$(realpath "$1"); scenario=$(realpath "$2"); driver=$(realpath "$3"); out=$4

parts=$(sed -n 's/^# package: *//p' "$scenario")
[ -n "$parts" ] || parts="archive readme license"

stage="$out.package"
rm -rf "$stage"; mkdir -p "$stage"
cp "$exe" "$stage/setup.exe"
for part in $parts; do
  case "$part" in
    archive)
      mkdir -p "$stage/content"
      printf 'Vireo stand-in\r\n' > "$stage/content/Vireo.exe"
      (cd "$stage/content" && zip -q -X ../setup.dat Vireo.exe)
      rm -rf "$stage/content"
      touch -d '2026-12-06 12:00' "$stage/setup.dat" ;;
    readme)  cp "$here/readme.txt" "$stage/readme.txt" ;;
    license) cp "$here/license.txt" "$stage/license.txt" ;;
    none) ;;
    *) echo "unknown package part: $part" >&2; exit 2 ;;
  esac
done

exec bash "$here/../../e2e/run.sh" "$stage/setup.exe" "$scenario" "$driver" "$out"
