#!/usr/bin/env bash
# Builds everything and runs every test: native, sanitizers, Windows under Wine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/deps.sh

bash scripts/build.sh native win asan
status=0
run() { echo "== $*"; "$@" || status=1; }

run ctest --test-dir build/native --output-on-failure -j "$(nproc)"
run ctest --test-dir build/asan --output-on-failure -j "$(nproc)"
run ctest --test-dir build/win --output-on-failure
wineserver -k 2>/dev/null || true
exit $status
