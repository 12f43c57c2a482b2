#!/usr/bin/env bash
# Builds everything and runs the program's main job under Wine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/deps.sh
bash scripts/build.sh native win
echo "Built: build/win/app/setup.exe"
bash scripts/wine-run.sh build/win/app/setup.exe
