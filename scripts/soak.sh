#!/usr/bin/env bash
# The soak test, not part of the test command: builds the release preset and runs the
# ten-unit level headless for MINUTES of game time (60 by default). Fails if resident memory
# grows more than 1 MB past its figure after the first minute, or if the run halts.
#   bash scripts/soak.sh [MINUTES]
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release >/dev/null
cmake --build --preset release -j "${SOAK_BUILD_JOBS:-4}" --target soak
build/release/bench/soak "${1:-60}"
