#!/usr/bin/env bash
# Renews the README's pictures in docs/screenshots/ from the demo's
# end-to-end run: runs bash scripts/demo.sh on a virtual display, then keeps
# four of the windows it photographed (the installer, the copying window,
# the final report, the setup program with its working directory),
# recompressed so that they stay small.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

DEMO_HEADLESS=1 bash scripts/demo.sh
shots="$root/build/demo/install"
out="$root/docs/screenshots"
mkdir -p "$out"
# Shot taken by the demo's install scenario, and its name in the README.
pictures=(01-installer.png:installer.png 03-copying.png:copying.png
          04-report.png:report.png 05-setup.png:setup.png)
for pair in "${pictures[@]}"; do
  from="$shots/${pair%%:*}" to="$out/${pair#*:}"
  [ -f "$from" ] || { echo "the demo run left no ${pair%%:*}" >&2; exit 1; }
  # No time stamps, so that an unchanged window gives an unchanged file.
  convert "$from" -strip -define png:exclude-chunks=date,time -define png:compression-level=9 "$to"
done
ls -l "$out"
