#!/bin/sh
# The shop and the rescue list in a real window (run it under a virtual X server, see
# run-under-xvfb.sh): a returning player opens both from the main menu, their pictures
# checked by shop_shot_check.
#   shop_e2e.sh TRELIX TRELIX_DATA CHECKER ASSETS PLAYER WORK
set -u
here=$(cd "$(dirname "$0")" && pwd)
absolute() { (cd "$(dirname "$1")" && echo "$(pwd)/$(basename "$1")"); }
trelix=$(absolute "$1") data_tool=$(absolute "$2") checker=$(absolute "$3") assets=$(absolute "$4") player=$(absolute "$5")
rm -rf "$6"
mkdir -p "$6/data/data"
work=$(cd "$6" && pwd)
cd "$work" || exit 1
fail() {
    echo "FAIL: $*"
    [ -f "$work/out" ] && { echo "--- trelix output"; cat "$work/out"; }
    exit 1
}
"$data_tool" encode PackedUserData "$player" >"$work/data/data/upd" || fail "cannot encode the player"
"$trelix" --data-dir "$work/data" --assets "$assets" --now 2024-03-05T10:00:00 --seed 7 \
    --script "$here/shop_window.txt" >"$work/out" 2>&1 || fail "trelix exited with $?"
grep -q "running headless" "$work/out" && fail "no window opened"
for shot in shop shop_gold rescue_list; do
    [ -s "$work/$shot.png" ] || fail "no $shot.png"
done
"$checker" "$work/shop.png" "$work/shop_gold.png" "$work/rescue_list.png" || fail "the pictures are wrong"
echo "ok: the shop and the rescue list in the window"
