#!/usr/bin/env bash
# The demo package installed and removed again under Wine, in a 32-bit or a
# 64-bit Windows (E2E_WINEARCH=win64). Every shortcut resolves to an existing
# file at the path it names. The uninstall program is started the way a user
# starts it, through its shortcut in the program group, by the prefix's own
# shell. Afterwards nothing the installer placed is left but the results
# file, which the uninstall program lists as remaining: every other path of
# the uninstall log is gone, with the program group; the installation
# directory holds the results file alone, and the student's working
# directory and the uninstall program in the system directory stay.
# Usage: install_uninstall.sh build_dir driver.exe outdir
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
build=$(realpath "$1"); driver=$(realpath "$2"); out=$(realpath -m "$3")

# Where a 32-bit program's files land: under WOW64 the 32-bit views of
# Program Files and of the system directory.
case "${E2E_WINEARCH:-win32}" in
  win64) install='C:\Program Files (x86)\ZOLT'; system='C:\windows\syswow64' ;;
  *)     install='C:\Program Files\ZOLT';       system='C:\windows\system32' ;;
esac

rm -rf "$out"; mkdir -p "$out"
prefix="$out/prefix"
trap 'WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
bash "$root/scripts/make-package.sh" --build "$build" --out "$out/dist" >/dev/null
# UTF-8 host names, so that the checks below find the Cyrillic shortcut names.
export E2E_LOCALE=C.UTF-8 E2E_PREFIX="$prefix"

sed "s/^expect|C:\\\\Program Files\\\\ZOLT\$/expect|${install//\\/\\\\}/" \
  "$root/demo/scenarios/install.scenario" > "$out/install.scenario"
bash "$root/tests/e2e/run.sh" "$out/dist/setup.exe" "$out/install.scenario" "$driver" "$out/install"
log="$prefix/drive_c/${install#C:\\}/UNINST/zolt.log"; log=${log//\\//}
[ -f "$log" ] || { echo "FAIL: no uninstall log" >&2; exit 1; }
cp "$log" "$out/zolt.log"
check() { python3 "$root/tests/uninstall/e2e/check_installation.py" "$prefix" "$out/zolt.log" "$install" "$system" "$@"; }
check installed
# The elevated installation (Wine runs as an administrator) is in the
# machine's list of programs, 32-bit view, pointing at its log.
arp='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZOLT'
# reg prints its error on standard output: only a found value counts.
arp_command() {
  local found
  found=$(WINEPREFIX="$prefix" wine reg query "$arp" /v UninstallString /reg:32 2>/dev/null) || return 0
  printf '%s' "$found" | tr -d '\r'
}
case "$(arp_command)" in
  *"\"$install\\UNINST\\zolt.log\""*) ;;
  *) echo "FAIL: no entry in Apps and features: $(arp_command)" >&2; exit 1 ;;
esac

group_link=$(grep -a 'lnk' "$out/zolt.log" | iconv -f CP1251 -t UTF-8 | grep 'Удаление Vireo.lnk' | tr -d '\r')
# The results file stays, listed under the installation directory.
sed "s/^expect|C:\\\\Program Files\\\\ZOLT\\\\Results.vro\$/expect|${install//\\/\\\\}\\\\Results.vro/" \
  "$root/demo/scenarios/uninstall.scenario" > "$out/uninstall.scenario"
bash "$root/tests/e2e/run.sh" "$prefix/drive_c/windows/system32/start.exe" "$out/uninstall.scenario" \
  "$driver" "$out/uninstall" /wait "$group_link"
check removed
[ -z "$(arp_command)" ] || { echo "FAIL: the Apps and features entry is left" >&2; exit 1; }
echo "the Apps and features entry came and went"
