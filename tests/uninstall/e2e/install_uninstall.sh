#!/usr/bin/env bash
# The demo package installed and removed again under Wine. Afterwards
# nothing the installer placed is left: every path of the uninstall log is
# gone (the uninstall program reported none left), with the installation
# directory and the program group; only the student's working directory and
# the uninstall program in the system directory stay.
# Usage: install_uninstall.sh build_dir driver.exe outdir
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
build=$(realpath "$1"); driver=$(realpath "$2"); out=$(realpath -m "$3")

rm -rf "$out"; mkdir -p "$out"
prefix="$out/prefix"
trap 'WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
bash "$root/scripts/make-package.sh" --build "$build" --out "$out/dist" >/dev/null
# UTF-8 host names, so that the checks below find the Cyrillic shortcut names.
export E2E_LOCALE=C.UTF-8 E2E_PREFIX="$prefix"

bash "$root/tests/e2e/run.sh" "$out/dist/setup.exe" "$root/demo/scenarios/install.scenario" "$driver" "$out/install"
log="$prefix/drive_c/Program Files/ZOLT/UNINST/zolt.log"
[ -f "$log" ] || { echo "FAIL: no uninstall log" >&2; exit 1; }
cp "$log" "$out/zolt.log"
python3 "$root/tests/uninstall/e2e/check_installation.py" "$prefix" "$out/zolt.log" installed

bash "$root/tests/e2e/run.sh" "$prefix/drive_c/windows/system32/tavrunex.exe" "$root/demo/scenarios/uninstall.scenario" \
  "$driver" "$out/uninstall" 'C:\Program Files\ZOLT\UNINST\zolt.log'
python3 "$root/tests/uninstall/e2e/check_installation.py" "$prefix" "$out/zolt.log" removed
