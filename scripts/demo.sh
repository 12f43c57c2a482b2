#!/usr/bin/env bash
# Builds the Windows product, makes the demo package (build/dist/) and runs
# the installer on it under Wine, in the prefix build/demo/prefix.
#
#   demo.sh              install. With a display the installer opens there for
#                        you to click through; without one it runs on a virtual
#                        display (Xvfb), driven through the whole flow (the
#                        installer, the setup program it starts, the working
#                        directory with its results file, the samples, closing),
#                        printing each step and saving screenshots in build/demo/.
#   demo.sh --uninstall  removes that installation with the uninstall program
#                        the package put into the system directory, the same way.
#
# Both end by printing the installation's tree and its uninstall log.
# DEMO_HEADLESS=1 drives the flow on a virtual display even when one is set.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

action=install
case "${1:-}" in
  "") ;;
  --uninstall) action=uninstall ;;
  *) echo "usage: $0 [--uninstall]" >&2; exit 2 ;;
esac

demo="$root/build/demo"
prefix="$demo/prefix"
driver="$root/build/win/tests/e2e/e2e_driver.exe"
install_dir="$prefix/drive_c/Program Files/ZOLT"
log_win='C:\Program Files\ZOLT\UNINST\zolt.log'
# No winemenubuilder: it would copy the shortcuts the programs make into the
# host's own menus.
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

on_display() { [ -n "${DISPLAY:-}" ] && [ -z "${DEMO_HEADLESS:-}" ]; }

# Runs a Windows program in the demo prefix: on the display for a person, or
# driven by a scenario on a virtual one.
run_program() {   # program scenario outdir [arguments]
  local program=$1 scenario=$2 out=$3; shift 3
  if on_display; then
    echo "== Running $(basename "$program") on $DISPLAY; close its windows to go on."
    # The prefix links its Desktop and Documents to $HOME: keep them in the demo.
    export XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}" HOME="$demo/home"
    mkdir -p "$HOME"
    WINEPREFIX="$prefix" wine "$program" "$@" || true
    WINEPREFIX="$prefix" wineserver -w
  else
    echo "== Running $(basename "$program") on a virtual display: $scenario"
    # UTF-8 file names on the host, so that the tree below reads as it should.
    E2E_LOCALE=C.UTF-8 E2E_PREFIX="$prefix" bash tests/e2e/run.sh "$program" "$scenario" "$driver" "$out" "$@"
    echo "Screenshots: $out"
  fi
}

show_installation() {
  echo "== The installation directory (C:\\Program Files\\ZOLT):"
  if [ -d "$install_dir" ]; then (cd "$install_dir" && find . -mindepth 1 | sort | sed 's/^\.\//  /'); else echo "  (none)"; fi
  echo "== The working directory (C:\\ZOLTWork):"
  if [ -d "$prefix/drive_c/ZOLTWork" ]; then (cd "$prefix/drive_c/ZOLTWork" && find . -mindepth 1 | sort | sed 's/^\.\//  /'); else echo "  (none)"; fi
  echo "== The uninstall program in the system directory:"
  ls -l "$prefix/drive_c/windows/system32/tavrunex.exe" 2>/dev/null | sed 's/^/  /' || echo "  (none)"
}

show_log() {
  local log="$install_dir/UNINST/zolt.log"
  echo "== The uninstall log ($log_win), each path marked present (+) or gone (-):"
  [ -f "$log" ] || { echo "  (none)"; return; }
  local first=1 line
  while IFS= read -r line; do
    line=${line%$'\r'}
    if [ $first = 1 ]; then echo "  $line"; first=0; continue; fi
    if [ -e "$(WINEPREFIX="$prefix" winepath -u "$line" 2>/dev/null)" ]; then echo "  + $line"; else echo "  - $line"; fi
  done < <(iconv -f CP1251 -t UTF-8 "$log")
}

if [ "$action" = install ]; then
  bash scripts/deps.sh
  # Only what the demo runs: the product, the environment stand-in the
  # package carries and the driver that goes through the windows headless.
  bash scripts/build.sh win -- setup tavrunex vireo e2e_driver
  bash scripts/make-package.sh
  rm -rf "$demo"; mkdir -p "$demo"
  run_program "$root/build/dist/setup.exe" demo/scenarios/install.scenario "$demo/install"
  show_installation
  show_log
  echo "Remove it with: bash scripts/demo.sh --uninstall"
else
  [ -f "$prefix/system.reg" ] || { echo "Nothing installed yet: run bash scripts/demo.sh first." >&2; exit 1; }
  uninstaller="$prefix/drive_c/windows/system32/tavrunex.exe"
  [ -f "$uninstaller" ] || { echo "The installation has no uninstall program: $uninstaller" >&2; exit 1; }
  cp "$install_dir/UNINST/zolt.log" "$demo/zolt.log.before" 2>/dev/null || true
  run_program "$uninstaller" demo/scenarios/uninstall.scenario "$demo/uninstall" "$log_win"
  show_installation
  echo "== What the uninstall log listed, now:"
  while IFS= read -r line; do
    line=${line%$'\r'}
    case "$line" in *'|') continue ;; esac
    if [ -e "$(WINEPREFIX="$prefix" winepath -u "$line" 2>/dev/null)" ]; then echo "  left: $line"; else echo "  removed: $line"; fi
  done < <(iconv -f CP1251 -t UTF-8 "$demo/zolt.log.before" 2>/dev/null)
fi
