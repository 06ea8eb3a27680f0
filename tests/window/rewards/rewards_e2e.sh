#!/bin/sh
# The star pass and the parade in a real window (run it under a virtual X server, see
# run-under-xvfb.sh): their pictures checked against their widgets' colours.
#   rewards_e2e.sh TRELIX TRELIX_DATA CHECKER ASSETS WORK
set -u
here=$(cd "$(dirname "$0")" && pwd)
absolute() { (cd "$(dirname "$1")" && echo "$(pwd)/$(basename "$1")"); }
trelix=$(absolute "$1") data_tool=$(absolute "$2") checker=$(absolute "$3") assets=$(absolute "$4")
rm -rf "$5"
mkdir -p "$5"
work=$(cd "$5" && pwd)
cd "$work" || exit 1
fail() {
    echo "FAIL: $*"
    [ -f "$work/out" ] && { echo "--- trelix output"; cat "$work/out"; }
    exit 1
}
mkdir -p "$work/data/data"
"$data_tool" encode PackedUserData "$here/../../e2e/players/player19.json" >"$work/data/data/upd" ||
    fail "cannot encode the player"
"$trelix" --data-dir "$work/data" --assets "$assets" --now 2024-03-05T10:00:00 --seed 7 --ads none \
    --script "$here/rewards_window.txt" >"$work/out" 2>&1 || fail "trelix exited with $?"
grep -q "running headless" "$work/out" && fail "no window opened"
# Points inside widgets' rectangles (reference pixels, y up) and the palette colour of their look.
"$checker" "$work/star_pass.png" \
    Window:40,640:#2B3238 Header:160,1153:#38414A StarIcon:144,1021:#FFD84D \
    FreeGetBtn:313,270:#3DD68C VIPGetBtn:502,270:#A77BFF LadderRail:77,500:#B7C3CC ||
    fail "the star pass picture is wrong"
"$checker" "$work/parade.png" \
    Window:40,640:#2B3238 Header:160,1168:#38414A GoldChipCoin:130,1013:#FFC83D CurrentGetBtn:483,575:#3DD68C ||
    fail "the parade picture is wrong"
echo "ok: the star pass and the parade in the window"
