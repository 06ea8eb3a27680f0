#!/bin/sh
# Play started from the command line without a window: Infinity plays a turn, a stage
# number past the first is played, bad values are refused.
#   board_modes.sh TRELIX ASSETS WORK
set -u
trelix=$1 assets=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
fail() {
    echo "FAIL: $*"
    [ -f "$work/out" ] && cat "$work/out"
    exit 1
}
run() {
    "$trelix" --headless --data-dir "$work/data" --assets "$assets" --now 2024-03-05T10:00:00 --seed 7 \
        --script "$here/aim_and_fire.txt" "$@" >"$work/out" 2>&1
}
run --mode infinity || fail "Infinity run exited with $?"
grep -q "Game -> Game" "$work/out" || fail "Infinity was not started"
grep -q "BoardHud: turn 2, score" "$work/out" || fail "the Infinity turn did not end"
run --stage 2 || fail "stage 2 run exited with $?"
grep -q "Main -> Game" "$work/out" || fail "stage 2 was not started from the menu state"
grep -q "BoardHud: turn 2, score" "$work/out" || fail "the stage 2 turn did not end"
"$trelix" --stage 0 >"$work/out" 2>&1
[ $? -eq 2 ] || fail "--stage 0 was taken"
"$trelix" --mode infinity --stage 3 >"$work/out" 2>&1
[ $? -eq 2 ] || fail "--stage with Infinity was taken"
echo "ok: play from the command line"
