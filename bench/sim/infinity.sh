#!/bin/sh
# Times a whole Infinity game of 100 turns with 200 balls in the command-line simulator.
# usage: bench/sim/infinity.sh [BUILD_DIR]   (default build/default; target: under 2 s)
set -eu
build=${1:-build/default}
sim=$build/trelix-sim
[ -x "$sim" ] || { echo "no $sim; build the trelix-sim target first" >&2; exit 1; }
start=$(date +%s.%N)
"$sim" --content "$build/assets" --mode infinity --balls 200 --turns 100 --seed 1 \
    --aim 37,-52,12,-8,63,-71,25,-33,5,48,-17 --last-chance 1000 > "$build/infinity-bench.out"
end=$(date +%s.%N)
tail -n 1 "$build/infinity-bench.out"
echo "wall time: $(echo "$end - $start" | bc) s (target < 2 s)"
