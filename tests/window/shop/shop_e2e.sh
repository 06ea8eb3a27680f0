#!/bin/sh
# The shop and the rescue list in a real window (run it under a virtual X server, see
# run-under-xvfb.sh): a returning player opens both from the main menu, their pictures
# checked by shop_shot_check.
#   shop_e2e.sh TRELIX TRELIX_DATA CHECKER ASSETS PLAYER WORK
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../window_run.sh"
trelix=$(absolute "$1") data_tool=$(absolute "$2") checker=$(absolute "$3") assets=$(absolute "$4") player=$(absolute "$5")
window_work "$6"
window_player "$player" "$work/data"
window_game --data-dir "$work/data" --assets "$assets" --now 2024-03-05T10:00:00 --seed 7 \
    --script "$here/shop_window.txt"
window_shots shop shop_gold rescue_list
"$checker" "$work/shop.png" "$work/shop_gold.png" "$work/rescue_list.png" || fail "the pictures are wrong"
echo "ok: the shop and the rescue list in the window"
