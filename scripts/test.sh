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

# Fuzz targets: a short run of each, seeded with its minimised corpus and the
# test archives; new inputs go to a scratch folder, not the repository.
fuzz() {
  cmake -S tests/fuzz -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ >/dev/null &&
    cmake --build build/fuzz -j "$(nproc)" || return 1
  local target corpus log rc
  for target in fuzz_directory fuzz_extract; do
    corpus="$(mktemp -d)"; log="$(mktemp)"
    build/fuzz/$target -max_total_time=30 -max_len=65536 -timeout=10 \
      "$corpus" "tests/fuzz/corpus/${target#fuzz_}" tests/data/zip >"$log" 2>&1 && rc=0 || rc=$?
    echo "-- $target: $(tail -n 1 "$log")"
    [ $rc -eq 0 ] || grep -A30 -E '^==[0-9]+==|runtime error|SUMMARY' "$log" | head -60
    rm -rf "$corpus" "$log"
    [ $rc -eq 0 ] || return 1
  done
}
run fuzz
wineserver -k 2>/dev/null || true
echo "Test steps: $passed passed, $failed failed"
exit $status
