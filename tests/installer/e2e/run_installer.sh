#!/usr/bin/env bash
# Stages an installation package around the installer and plays a scenario
# against it. Usage: run_installer.sh installer.exe scenario driver.exe outdir [check.exe]
# A scenario's "# package:" line lists what the package holds besides the
# installer: archive, readme, license (all three when the line is missing);
# full is a real encrypted package, damaged the same with its last member
# spoilt. "# before:" and "# after:" lines run check.exe (see its source) in
# the prefix before the installer starts and after it has ended.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exe=$(realpath "$1"); scenario=$(realpath "$2"); driver=$(realpath "$3"); out=$4
check=${5:+$(realpath "$5")}

parts=$(sed -n 's/^# package: *//p' "$scenario")
[ -n "$parts" ] || parts="archive readme license"

stage="$out.package"
rm -rf "$stage"; mkdir -p "$stage"
cp "$exe" "$stage/setup.exe"

# The package a user gets: the environment, its texts, a sample, and the
# uninstall program for the system directory (any small executable will do).
full_package() {
  local content="$stage/content"
  mkdir -p "$content/SAMPLES" "$content/SYSTEM"
  cp "$exe" "$content/Vireo.exe"
  printf 'Vireo: read me\r\n' > "$content/readme.txt"
  printf 'program a;\r\nbegin\r\nend.\r\n' > "$content/SAMPLES/a.pas"
  cp "$check" "$content/SYSTEM/tavrunex.exe"
  seq 1 20000 > "$content/KV4.pdf"
  local members=(Vireo.exe readme.txt SAMPLES/a.pas SYSTEM/tavrunex.exe KV4.pdf)
  (cd "$content" && zip -q -X -P "$E2E_PACKAGE_PASSWORD" ../setup.dat "${members[@]}")
  printf '%s\r\n' "${members[@]//\//\\}" > "$stage/members.txt"
}

# Flips bytes well inside the last member's data, before the central directory.
damage_last_member() {
  python3 - "$stage/setup.dat" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], 'rb').read())
central = struct.unpack_from('<I', data, len(data) - 6)[0]
for i in range(central - 400, central - 100):
    data[i] ^= 0x5A
open(sys.argv[1], 'wb').write(data)
PY
}

for part in $parts; do
  case "$part" in
    archive)
      mkdir -p "$stage/content"
      printf 'Vireo stand-in\r\n' > "$stage/content/Vireo.exe"
      (cd "$stage/content" && zip -q -X ../setup.dat Vireo.exe)
      rm -rf "$stage/content"
      touch -d '2026-12-06 12:00' "$stage/setup.dat" ;;
    full) full_package ;;
    damaged) full_package; damage_last_member ;;
    readme)  cp "$here/readme.txt" "$stage/readme.txt" ;;
    license) cp "$here/license.txt" "$stage/license.txt" ;;
    none) ;;
    *) echo "unknown package part: $part" >&2; exit 2 ;;
  esac
done

# Windows paths are resolved in the prefix, which exists only while the run lasts.
export E2E_CHECK="$check" E2E_STAGE="$stage" E2E_OUT="$out"
hook() {
  local args; args=$(sed -n "s/^# $1: *//p" "$scenario")
  [ -n "$args" ] || return 0
  case "$args" in
    installed)
      echo 'wine "$E2E_CHECK" installed "$(winepath -w "$E2E_STAGE/content")" "$(winepath -w "$E2E_STAGE/members.txt")" "$(winepath -w "$E2E_STAGE/setup.exe")" ${E2E_TARGET:+"$E2E_TARGET"}' ;;
    hold\ *)
      # Another program keeps the file open while the installer runs.
      echo "wine \"\$E2E_CHECK\" $args >\"\$E2E_OUT/hold.log\" 2>&1 & sleep 3" ;;
    *) echo "wine \"\$E2E_CHECK\" $args" ;;
  esac
}
setting() { sed -n "s/^# $1: *//p" "$scenario"; }
export E2E_TARGET="$(setting target)" E2E_EXIT="$(setting exit)"
[ -n "$E2E_EXIT" ] || E2E_EXIT=0
# The command line is split at blanks, as a deployment script writes it.
read -r -a args <<<"$(setting args)"
program="$stage/setup.exe"
if [ "$(setting limited)" = yes ]; then
  # Drive Z: is the host's root in a new prefix.
  args=(limited "Z:${stage//\//\\}\\setup.exe" "${args[@]}")
  program="$check"
fi
E2E_BEFORE=$(hook before) E2E_AFTER=$(hook after) \
  exec bash "$here/../../e2e/run.sh" "$program" "$scenario" "$driver" "$out" "${args[@]}"
