#!/usr/bin/env bash
# Builds the fuzz targets (the `fuzz` preset, clang) and runs them all at once for SECONDS each
# (default 60), every target from its seeds in fuzz/corpus/ plus what earlier runs found. Prints
# each target's executions, coverage and findings; exits non-zero if any target found a fault.
#   bash scripts/fuzz.sh 600
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found; run scripts/setup.sh" >&2
  exit 1
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${FUZZ_BUILD_JOBS:-4}"

bin=build/fuzz/fuzz
logs=build/fuzz/logs
findings=build/fuzz/findings
mkdir -p "$logs" "$findings"
targets=(board_record_fuzz board_restore_fuzz level_file_fuzz scene_file_fuzz script_fuzz
  store_pages_fuzz)

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
touch "$findings/.start"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$bin/corpus/$t"
  "$bin/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$findings/$t-" "$bin/corpus/$t" "fuzz/corpus/$t" >"$logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$logs/$t.log" | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$logs/$t.log" | tail -1 || true)
  found=$(find "$findings" -name "$t-*" -newer "$findings/.start" | wc -l)
  printf '%-20s %10s runs  %-22s corpus %5s  findings %s  exit %s\n' "$t" "${runs:-?}" \
    "${cov:-cov: ?}" "$(ls "$bin/corpus/$t" | wc -l)" "$found" "$status"
  if [ "$status" -ne 0 ]; then
    failed=1
    echo "  see $logs/$t.log" >&2
  fi
done
exit $failed
