#!/usr/bin/env bash
# Runs a Windows program under Wine in the checkout's own 32-bit prefix,
# creating the prefix on first use. Exit code is the program's.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$root/build/wineprefix}" WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1
    wineserver -w
  fi
  # No display here: Wine's null graphics driver keeps the windows that
  # backend tests create in memory.
  if [ ! -f "$WINEPREFIX/.null-graphics" ]; then
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.null-graphics"
  fi
) 9>"$WINEPREFIX.lock"
exec wine "$@"
