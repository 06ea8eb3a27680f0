#!/bin/sh
# The pinned play numbers: one simulator run of every mode, hashed whole (timing aside) and
# checked against the value in determinism.sha256. A change to play's numbers changes it.
#   check:      determinism.sh SIM ASSETS WORK_DIR
#   re-record:  determinism.sh SIM ASSETS WORK_DIR --record
#   (from a build tree: sh tests/sim/determinism.sh build/default/trelix-sim build/default/assets /tmp/pin --record)
set -u
sim=$1 assets=$2 work=$3 mode=${4:-check}
here=$(cd "$(dirname "$0")" && pwd)
pin=$here/determinism.sha256
mkdir -p "$work"
out=$work/runs
: > "$out"
play() {
    echo "# $*" | sed "s#$here/##" >> "$out"
    "$sim" --content "$assets" "$@" 2>&1 | sed 's/,"ns_per_ball_step":[-0-9.e+]*//' >> "$out"
}
play --mode normal --stage 1 --seed 3 --aim 10,-20,30,-40
play --mode normal --stage 12 --seed 4 --aim 25,-35,5 --last-chance 2 --turns 60
play --mode infinity --seed 5 --balls 40 --turns 40 --aim 33,-47,8 --last-chance 3
play --mode rescue --level 1 --seed 6 --aim 5,-15,25
play --mode rescue --level 3 --seed 7 --aim -30,20
play --mode normal --map "$here/one_brick_map.json" --balls 3 --aim 0 --stars 1,2
hash=$(sha256sum "$out" | cut -d' ' -f1)
if [ "$mode" = "--record" ]; then
    echo "$hash" > "$pin"
    echo "recorded $hash in $pin"
    exit 0
fi
want=$(cat "$pin")
[ "$hash" = "$want" ] || {
    echo "FAIL: the play numbers changed: $hash, pinned $want" >&2
    echo "If the change is meant, re-record with: sh $0 SIM ASSETS WORK_DIR --record" >&2
    exit 1
}
echo "ok: play numbers as pinned"
