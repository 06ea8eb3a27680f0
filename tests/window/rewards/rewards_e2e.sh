#!/bin/sh
# The star pass and the parade in a real window (run it under a virtual X server, see
# run-under-xvfb.sh): their pictures checked against their widgets' colours.
#   rewards_e2e.sh TRELIX TRELIX_DATA CHECKER ASSETS WORK
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../window_run.sh"
trelix=$(absolute "$1") data_tool=$(absolute "$2") checker=$(absolute "$3") assets=$(absolute "$4")
window_work "$5"
window_player "$here/../../e2e/players/player19.json" "$work/data"
window_game --data-dir "$work/data" --assets "$assets" --now 2024-03-05T10:00:00 --seed 7 --ads none \
    --script "$here/rewards_window.txt"
# Points inside widgets' rectangles (reference pixels, y up) and the palette colour of their look.
"$checker" "$work/star_pass.png" \
    Window:40,640:#2B3238 Header:160,1153:#38414A StarIcon:144,1021:#FFD84D \
    FreeGetBtn:313,270:#3DD68C VIPGetBtn:502,270:#A77BFF LadderRail:77,500:#B7C3CC ||
    fail "the star pass picture is wrong"
"$checker" "$work/parade.png" \
    Window:40,640:#2B3238 Header:160,1168:#38414A GoldChipCoin:130,1013:#FFC83D CurrentGetBtn:483,575:#3DD68C ||
    fail "the parade picture is wrong"
echo "ok: the star pass and the parade in the window"
