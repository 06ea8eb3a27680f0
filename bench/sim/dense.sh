#!/bin/sh
# Ball flight cost in the command-line simulator on a dense board: rows 4 to 11 hold bricks
# no volley can break, in a checkerboard; one turn of 200 and of 2,000 balls.
# usage: bench/sim/dense.sh [BUILD_DIR]   (default build/default; prints ns_per_ball_step)
set -eu
build=${1:-build/default}
sim=$build/trelix-sim
[ -x "$sim" ] || { echo "no $sim; build the trelix-sim target first" >&2; exit 1; }
map=$build/dense-board.json
{
    echo '{"StageID": "dense", "TheBlockDatas": ['
    index=0
    for c in 0 1 2 3 4 5 6 7 8 9 10; do
        row=""
        for r in 0 1 2 3 4 5 6 7 8 9 10 11 12; do
            cell=null
            if [ "$r" -ge 4 ] && [ "$r" -le 11 ] && [ $(((c + r) % 2)) -eq 0 ]; then
                cell="{\"DataID\": \"BLK001\", \"DataObjectIndex\": $index, \"HorzIndex\": $c, \"VertIndex\": $r,"
                cell="$cell \"HealthPoint\": 1000000, \"BigAnchor\": false, \"BlockColorID\": \"BKC002\"}"
                index=$((index + 1))
            fi
            row="$row${row:+, }$cell"
        done
        [ "$c" -lt 10 ] && sep="," || sep=""
        echo "  [$row]$sep"
    done
    echo ']}'
} > "$map"
for balls in 200 2000; do
    printf '%5d balls: ' "$balls"
    "$sim" --content "$build/assets" --mode normal --map "$map" --balls "$balls" --turns 1 --seed 1 --aim 37 | tail -n 1
done
