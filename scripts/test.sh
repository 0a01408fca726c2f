#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite in the release build and in the
# AddressSanitizer + UndefinedBehaviorSanitizer build, runs every fuzz target for a few seconds
# (when clang is there), then checks the formatting. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)
for preset in release asan; do
  echo "== $preset =="
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset"
done

echo "== fuzz =="
if command -v clang++ >/dev/null 2>&1; then
  cmake --preset fuzz
  cmake --build --preset fuzz -j "$jobs"
  ctest --preset fuzz
else
  echo "fuzz: skipped, clang++ not found"
fi

echo "== formatting =="
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
echo "formatting: clean"
