#!/usr/bin/env bash
# Builds everything and runs every test: native, sanitizers, Windows under Wine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/deps.sh

bash scripts/build.sh native win asan
status=0 passed=0 failed=0
run() {
  echo "== $*"
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); status=1; fi
}

run ctest --test-dir build/native --output-on-failure -j "$(nproc)"
run ctest --test-dir build/asan --output-on-failure -j "$(nproc)"
run ctest --test-dir build/win --output-on-failure

# Memcheck over the engine's tests (under a minute).
run valgrind --tool=memcheck -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite \
  build/native/tests/test_zip --gtest_brief=1

# Fuzz targets: a short run of each, seeded with its minimised corpus (and
# the engine's with the test archives); new inputs go to a scratch folder,
# not the repository.
fuzz_one() {  # target seconds max_len seed folders...
  local target=$1 seconds=$2 max_len=$3 corpus log rc
  shift 3
  corpus="$(mktemp -d)"; log="$(mktemp)"
  build/fuzz/$target -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
    "$corpus" "tests/fuzz/corpus/${target#fuzz_}" "$@" >"$log" 2>&1 && rc=0 || rc=$?
  echo "-- $target: $(tail -n 1 "$log")"
  [ $rc -eq 0 ] || grep -A30 -E '^==[0-9]+==|runtime error|SUMMARY|^judged|changed' "$log" | head -60
  rm -rf "$corpus" "$log"
  return $rc
}
fuzz() {
  cmake -S tests/fuzz -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ >/dev/null &&
    cmake --build build/fuzz -j "$(nproc)" || return 1
  local target
  for target in fuzz_directory fuzz_extract; do
    fuzz_one $target 30 65536 tests/data/zip || return 1
  done
  # The readers of settings, scripts, results files and uninstall logs.
  for target in fuzz_ini fuzz_results fuzz_uninstall_log; do
    fuzz_one $target 20 4096 || return 1
  done
}
run fuzz
wineserver -k 2>/dev/null || true
echo "Test steps: $passed passed, $failed failed"
exit $status
