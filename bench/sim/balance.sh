#!/bin/sh
# Times the whole balance report: the simulated player and the plain player over the 60 Normal
# stages of both stage-table variants, the rescue levels and 100 turns of Infinity, one
# trelix-sim process a stage, 8 at a time.
# usage: bench/sim/balance.sh [BUILD_DIR]   (default build/default; target: under 10 minutes)
set -eu
build=${1:-build/default}
[ -x "$build/trelix-sim" ] || { echo "no $build/trelix-sim; build the trelix-sim target first" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
start=$(date +%s.%N)
python3 "$(dirname "$0")/../../tools/balance/report.py" --build "$build" --jobs 8 --out "$out/balance.md" 2> "$out/log"
end=$(date +%s.%N)
grep -h "^Solver:" "$out/balance.md"
echo "wall time: $(echo "$end - $start" | bc) s (target < 600 s)"
