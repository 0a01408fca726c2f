#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite in the release build and in the
# AddressSanitizer + UndefinedBehaviorSanitizer build, then checks the formatting.
# Exits non-zero on any failure.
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

echo "== formatting =="
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
echo "formatting: clean"
