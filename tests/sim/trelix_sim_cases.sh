#!/bin/sh
# Runs one case of the simulator's command-line tests.
# usage: trelix_sim_cases.sh SIM ASSETS CASES_DIR WORK_DIR CASE
set -u
sim=$1
assets=$2
cases=$3
work=$4/$5
mkdir -p "$work"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The output without the timing member, which differs from run to run.
untimed() {
    sed 's/,"ns_per_ball_step":[-0-9.e+]*//' "$1"
}

# Expects exit status 1, exactly one line on stderr and nothing on stdout.
expect_refused() {
    "$sim" --content "$assets" "$@" > "$work/out" 2> "$work/err"
    status=$?
    [ "$status" -eq 1 ] || fail "exit status $status, expected 1: $*"
    [ "$(wc -l < "$work/err")" -eq 1 ] || fail "stderr is not one line: $(cat "$work/err")"
    [ ! -s "$work/out" ] || fail "output written on failure: $*"
}

case $5 in
stage1_win)
    "$sim" --content "$assets" --mode normal --stage 1 --aim 10,-20,30,-40 > "$work/out" || fail "run failed"
    tail -n 1 "$work/out" | grep -q '"result":"win"' || fail "stage 1 not won: $(tail -n 1 "$work/out")"
    tail -n 1 "$work/out" | grep -q '"stars":[123],' || fail "no stars: $(tail -n 1 "$work/out")"
    head -n 1 "$work/out" | grep -q '^{"turn":1,"score":[0-9]*,"balls":[0-9]*,"bricks":[0-9]*,"frames":[0-9]*}$' ||
        fail "bad turn line: $(head -n 1 "$work/out")"
    ;;
deterministic)
    for run in 1 2; do
        "$sim" --content "$assets" --mode infinity --seed 11 --balls 40 --turns 25 --aim 33,-47,8 --last-chance 3 \
            > "$work/run$run" || fail "run $run failed"
    done
    [ "$(wc -l < "$work/run1")" -gt 2 ] || fail "too short a run"
    untimed "$work/run1" > "$work/a"
    untimed "$work/run2" > "$work/b"
    cmp -s "$work/a" "$work/b" || fail "runs differ: $(diff "$work/a" "$work/b" | head -n 4)"
    "$sim" --content "$assets" --mode infinity --seed 12 --balls 40 --turns 25 --aim 33,-47,8 --last-chance 3 \
        > "$work/run3" || fail "run 3 failed"
    untimed "$work/run3" > "$work/c"
    cmp -s "$work/a" "$work/c" && fail "another seed gave the same game"
    ;;
rescue_runs)
    "$sim" --content "$assets" --mode rescue --level 1 --aim 5,-15,25 > "$work/out" || fail "run failed"
    tail -n 1 "$work/out" | grep -q '"result":"\(win\|loss\|turns\)"' || fail "no result: $(tail -n 1 "$work/out")"
    ;;
map_file)
    "$sim" --content "$assets" --mode normal --map "$cases/one_brick_map.json" --balls 3 --aim 0 > "$work/out" ||
        fail "run failed"
    tail -n 1 "$work/out" | grep -q '"result":"win"' || fail "one-brick map not won: $(cat "$work/out")"
    tail -n 1 "$work/out" | grep -q '"stars":0,' || fail "a map without star scores earned stars: $(tail -n 1 "$work/out")"
    score=$(tail -n 1 "$work/out" | sed 's/.*"score":\([0-9]*\).*/\1/')
    for stars in "$((score + 1)),$((score + 2)):1" "$score,$((score + 1)):2" "0,$score:3"; do
        "$sim" --content "$assets" --mode normal --map "$cases/one_brick_map.json" --balls 3 --aim 0 \
            --stars "${stars%:*}" > "$work/out" || fail "run with --stars ${stars%:*} failed"
        tail -n 1 "$work/out" | grep -q "\"stars\":${stars#*:}," ||
            fail "--stars ${stars%:*} gave $(tail -n 1 "$work/out"), expected ${stars#*:} stars"
    done
    ;;
variant)
    # Variant B gives stage 1 two more balls than A.
    for v in A B; do
        "$sim" --content "$assets" --mode normal --stage 1 --variant $v --aim 0 --turns 1 > "$work/$v" || fail "run $v failed"
    done
    grep -q '"balls":10,' "$work/A" || fail "variant A: $(head -n 1 "$work/A")"
    grep -q '"balls":12,' "$work/B" || fail "variant B: $(head -n 1 "$work/B")"
    ;;
solver_live)
    # The simulated player wins stage 1, and its shot list plays the same game again.
    "$sim" --content "$assets" --mode normal --stage 1 --variant A --solve --angles 13 > "$work/solved" ||
        fail "solve failed"
    aims=$(tail -n 1 "$work/solved" | sed -n 's/^{"aim":"\([-0-9.,]*\)".*/\1/p')
    [ -n "$aims" ] || fail "no shot list: $(tail -n 1 "$work/solved")"
    tail -n 1 "$work/solved" | grep -q '"near_best_score":\[[0-9]*,[0-9]*\],"trials":[0-9]*}$' ||
        fail "bad solution line: $(tail -n 1 "$work/solved")"
    untimed "$work/solved" | sed '$d' > "$work/a"
    grep -q '"result":"win"' "$work/a" || fail "stage 1 not solved: $(tail -n 2 "$work/solved")"
    "$sim" --content "$assets" --mode normal --stage 1 --variant A --aim "$aims" --turns "$(grep -c '"turn"' "$work/a")" \
        > "$work/replayed" || fail "replay failed"
    untimed "$work/replayed" > "$work/b"
    cmp -s "$work/a" "$work/b" || fail "replay differs: $(diff "$work/a" "$work/b" | head -n 4)"
    ;;
bad_args)
    expect_refused --mode normal
    expect_refused --mode normal --stage 1 --variant C
    expect_refused --mode normal --stage 1 --angles 9
    expect_refused --mode normal --stage 1 --solve --angles 1
    expect_refused --mode normal --stage 0
    expect_refused --mode normal --stage 9999
    expect_refused --mode sideways --stage 1
    expect_refused --mode infinity --stage 1
    expect_refused --mode normal --stage 1 --aim 10,up
    expect_refused --mode normal --stage 1 --dt 0
    expect_refused --mode normal --stage 1 --ball BAL999
    expect_refused --mode normal --stage 1 --frobnicate 1
    expect_refused --mode rescue --level 99
    expect_refused --mode normal --stage 1 --stars 10,20
    expect_refused --mode normal --map "$cases/one_brick_map.json" --stars 20,10
    expect_refused --mode normal --map "$cases/one_brick_map.json" --stars 20
    "$sim" --content "$work/no-assets" --mode normal --stage 1 > "$work/out" 2> "$work/err"
    [ $? -eq 1 ] || fail "missing assets accepted"
    ;;
bad_map)
    printf '{"StageID": "x", "TheBlockDatas": "nope"}' > "$work/wrong.json"
    expect_refused --mode normal --map "$work/wrong.json"
    printf 'not json' > "$work/garbage.json"
    expect_refused --mode normal --map "$work/garbage.json"
    expect_refused --mode normal --map "$work/missing.json"
    sed 's/BLK001/BLK999/' "$cases/one_brick_map.json" > "$work/unknown.json"
    expect_refused --mode normal --map "$work/unknown.json"
    ;;
*)
    fail "unknown case $5"
    ;;
esac
exit 0
