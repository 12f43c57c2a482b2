#!/usr/bin/env bash
# Runs a Windows program and a driver scenario against it under Wine, in a
# fresh 32-bit prefix on a private virtual X display.
# Usage: run.sh program.exe scenario.txt driver.exe outdir [program arguments]
# The locale is C unless E2E_LOCALE says otherwise: the program must show its
# Russian texts whatever Wine's own code page is. Screenshots land in outdir.
# E2E_PREFIX names a prefix to use and keep (made when missing), so that a
# later run sees what an earlier one left; otherwise the prefix is fresh.
# E2E_BEFORE and E2E_AFTER, when set, are shell commands run in the prefix
# before the program starts and after it has ended (a failing one fails the run).
# E2E_WINEARCH=win64 makes the prefix a 64-bit Windows, as most users have;
# E2E_DPI sets the screen's DPI (default 96; 144 is 150%).
# E2E_EXIT is the exit code the program must end with (0 unless set).
set -euo pipefail
program=$(realpath "$1"); scenario=$(realpath "$2"); driver=$(realpath "$3"); out=$4
shift 4

rm -rf "$out"; mkdir -p "$out"; out=$(realpath "$out")
export WINEPREFIX="${E2E_PREFIX:-$out/prefix}" WINEARCH="${E2E_WINEARCH:-win32}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# The prefix links the user's Desktop and Documents to $HOME: keep them in the run.
export HOME="$out/home"
mkdir -p "$HOME"
export LC_ALL="${E2E_LOCALE:-C}" LANG="${E2E_LOCALE:-C}"

# Xvfb picks a free display itself and reports it when it is ready, so
# runs side by side cannot take the same one.
Xvfb -displayfd 3 -screen 0 2048x1536x24 -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
xvfb=$!
program_pid=""
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  # E2E_KEEP_PREFIX: the caller inspects the registry afterwards and removes it.
  [ -n "${E2E_PREFIX:-}${E2E_KEEP_PREFIX:-}" ] || rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.1; done
[ -s "$out/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$out/display")"

[ -f "$WINEPREFIX/system.reg" ] || { wineboot -i >"$out/wineboot.log" 2>&1; wineserver -w; }
# Wine's own Tahoma (the dialog font) and Marlett (the title-bar buttons'
# symbols) from fonts-wine: this Wine looks for them beside its DLLs, not
# where Debian puts them, and the prefix's font folder is always searched.
cp -n /usr/share/wine/fonts/{tahoma,tahomabd,marlett}.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
# A 1024x768 screen at 96 DPI; at a higher DPI a screen as much larger, as
# a laptop at 150% has 1920x1080 pixels where 1280x720 used to be.
dpi=${E2E_DPI:-96}
desktop="$((1024 * dpi / 96))x$((768 * dpi / 96))"
# One virtual desktop for every process, so the driver sees the program's
# windows and a screenshot shows title bars. Arial, Times New Roman and
# Courier New are Liberation's fonts, which have their widths: a layout is
# judged by the metrics Windows gives it, not by Wine's fallback font's.
cat >"$out/prefix.reg" <<REG
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="$desktop"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"Times New Roman"="Liberation Serif"
"Courier New"="Liberation Mono"

[HKEY_CURRENT_USER\Control Panel\Desktop]
"LogPixels"=dword:$(printf %08x "$dpi")
REG
wine regedit /S "$(winepath -w "$out/prefix.reg")" >/dev/null 2>&1
wineserver -w

cd "$out"
if [ -n "${E2E_BEFORE:-}" ]; then bash -c "$E2E_BEFORE"; fi
wine "$program" "$@" >"$out/program.log" 2>&1 &
program_pid=$!
status=0
wine "$driver" "$(winepath -w "$scenario")" || status=$?

# The scenario ends the program; it must end by itself, with its exit code.
for _ in $(seq 200); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$program_pid" 2>/dev/null; then
  echo "the program did not end" >&2; status=1
else
  code=0; wait "$program_pid" || code=$?
  [ "$code" = "${E2E_EXIT:-0}" ] || { echo "the program ended with code $code, not ${E2E_EXIT:-0}" >&2; status=1; }
fi
program_pid=""
if [ -n "${E2E_AFTER:-}" ]; then bash -c "$E2E_AFTER" || status=1; fi
exit $status
