#!/usr/bin/env bash
# The deep level checks: for every proven level, the full search of every machine of 1 and
# 2 units (3 where LEVELS_UNITS says so), the reference with each unit removed, the hints, and
# the level with its idea's kind taken away. Refreshes the committed results cache
# (tools/levelsearch/results.json), including the cheap checks the test command reads from it.
#
#   bash scripts/levels.sh            # every level in the table below
#   bash scripts/levels.sh 5 6        # only these
#   LEVELS_UNITS=3 bash scripts/levels.sh 4
#   LEVELS_THREADS=4 bash scripts/levels.sh   # leave the other cores free (default: all)
set -euo pipefail
cd "$(dirname "$0")/.."
tool=build/release/tools/levelsearch/levelsearch
[ -x "$tool" ] || { cmake --preset release && cmake --build --preset release --target levelsearch; }

# Each level's idea: the kind it cannot be solved without.
declare -A idea=(
  [1]=Pusher [2]=Pusher [3]=Pusher [4]=Pusher [5]=Rotator [6]=Rotator [7]=Rotator [8]=Spinner
  [9]=Spinner [10]=RP [11]=Switcher [12]=RP [13]=Mover [14]=Spinner [15]=Switcher [16]=Mover
  [17]=Rotator [18]=Spinner [19]=RP [20]=Rotator [21]=Spinner [22]=Mover [23]=Spinner [24]=Spinner
  [25]=Rotator [26]=Rotator [27]=Rotator [28]=Rotator [29]=Rotator [30]=RP [31]=Rotator
  [33]=Swapper [34]=Swapper [35]=Swapper [36]=Swapper [37]=Swapper [38]=Swapper [39]=Swapper [40]=Swapper
  [41]=Swapper [42]=Swapper [43]=Swapper [44]=Swapper [45]=Swapper [46]=Swapper [47]=Swapper [48]=Swapper
  [49]=RP [50]=RP [51]=RP [52]=RP [53]=Switcher [54]=Switcher [55]=Switcher [56]=RP
  [57]=RP [58]=Switcher [59]=Switcher [60]=Switcher
  [61]=Rotator [62]=Rotator [63]=Spinner [64]=Spinner [65]=Rotator [66]=Spinner [67]=Spinner [68]=Spinner
  [69]=Spinner [70]=Rotator [71]=Rotator [72]=Spinner
  [73]=Rotator [74]=Rotator [75]=Rotator [76]=Pusher [77]=Rotator [78]=Rotator [79]=Rotator [80]=Rotator
  [81]=Spinner [82]=RP [83]=Rotator [84]=Rotator
  [85]=Swapper [86]=Mover [87]=Rotator [88]=Spinner [89]=RP [90]=RP [91]=Rotator [92]=Spinner
  [93]=Spinner
  [94]=Rotator [95]=Spinner
)
levels=("$@")
[ ${#levels[@]} -gt 0 ] || levels=($(printf '%s\n' "${!idea[@]}" | sort -n))

status=0
for n in "${levels[@]}"; do
  # The question the test command asks, so that its answer is in the cache.
  "$tool" --check --units 1 --minus --hints ${LEVELS_THREADS:+--threads "$LEVELS_THREADS"} "$n" >/dev/null || status=1
  "$tool" --check --units "${LEVELS_UNITS:-2}" ${LEVELS_THREADS:+--threads "$LEVELS_THREADS"} --minus --hints --without "${idea[$n]}" "$n" || status=1
done
exit $status
