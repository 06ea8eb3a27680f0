#!/bin/sh
# Headless start-up time: from process start to the Main state with every table loaded,
# for a returning player, over several runs. Target: 150 ms or less.
#   bench/startup/startup.sh [BUILD_DIR] [RUNS]
set -eu
build=${1:-build/default}
runs=${2:-10}
trelix=$build/trelix
assets=$build/assets
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/first.txt" <<'SCRIPT'
wait 0.5
expect state Game
SCRIPT
# The title needs about 16 frames of game time to reach Main; headless frames are not
# paced, so the run's real time is the start-up work.
cat >"$work/main.txt" <<'SCRIPT'
wait 0.3
expect state Main
quit
SCRIPT

"$trelix" --headless --data-dir "$work/data" --assets "$assets" --script "$work/first.txt" >/dev/null 2>&1

total=0
best=
worst=0
i=0
while [ "$i" -lt "$runs" ]; do
    start=$(date +%s%N)
    "$trelix" --headless --data-dir "$work/data" --assets "$assets" --script "$work/main.txt" >/dev/null 2>&1
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    total=$((total + ms))
    [ -z "$best" ] || [ "$ms" -lt "$best" ] && best=$ms
    [ "$ms" -gt "$worst" ] && worst=$ms
    i=$((i + 1))
done
echo "startup to Main: runs=$runs mean=$((total / runs)) ms best=$best ms worst=$worst ms (target <= 150 ms)"
