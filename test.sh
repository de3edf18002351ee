#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: the layers and the translations checked,
# the release build's tests, the core tests once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, and each fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup --tests

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
summaries=$(mktemp)
trap 'rm -f "$summaries"' EXIT

# Runs ctest on a build tree and keeps its output for the summary at the end.
run_ctest() {
  ctest --test-dir "$@" --output-on-failure -j "$jobs" | tee -a "$summaries"
}

echo "== layers"
scripts/check-layers

echo "== translations"
scripts/translations check

echo "== release build and tests"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$jobs"
run_ctest build/release --timeout 300

echo "== core tests under ASan and UBSan"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDORIMO_SANITIZE=ON \
  -DDORIMO_QT=OFF -DDORIMO_BENCH=OFF >/dev/null
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_ctest build/sanitize --timeout 600

scripts/fuzz-smoke "${FUZZ_SECONDS:-10}"

total=$(grep -oE 'tests failed out of [0-9]+' "$summaries" | awk '{sum += $5} END {print sum + 0}')
skipped=$(grep -cE '^[[:space:]]+[0-9]+ - .*\(Skipped\)$' "$summaries" || true)
echo "all: $((total - skipped)) passed, 0 failed, $skipped skipped"
