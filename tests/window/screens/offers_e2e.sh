#!/bin/sh
# The heads-up panel's item row and the item purchase pop-up in a real window (run it under a
# virtual X server, see run-under-xvfb.sh): a player without laser drops plays Normal stage 2,
# and the pictures of the item row, the purchase pop-up and the slider row are checked against
# their widgets' colours.
#   offers_e2e.sh TRELIX TRELIX_DATA CHECKER ASSETS PLAYER WORK
# With DOCS_DIR set, the two pictures are also copied there (docs/hud_items.png and
# docs/purchase.png are made so).
set -u
here=$(cd "$(dirname "$0")" && pwd)
absolute() { (cd "$(dirname "$1")" && echo "$(pwd)/$(basename "$1")"); }
trelix=$(absolute "$1") data_tool=$(absolute "$2") checker=$(absolute "$3") assets=$(absolute "$4") player=$(absolute "$5")
rm -rf "$6"
mkdir -p "$6/data"
work=$(cd "$6" && pwd)
cd "$work" || exit 1
fail() {
    echo "FAIL: $*"
    [ -f "$work/out" ] && { echo "--- trelix output"; cat "$work/out"; }
    exit 1
}
"$data_tool" encode PackedUserData "$player" >"$work/data/upd" || fail "cannot encode the player"
"$trelix" --stage 2 --dt 0.05 --ads none --data-dir "$work" --assets "$assets" --now 2024-03-05T10:00:00 --seed 7 \
    --script "$here/offers_window.txt" >"$work/out" 2>&1 || fail "trelix exited with $?"
grep -q "running headless" "$work/out" && fail "no window opened"
# Points inside widgets' rectangles (reference pixels, y up) and the palette colour of their look.
"$checker" "$work/hud_items.png" \
    LaserSlotIcon:192,41:#FF5C6C WallSlotIcon:304,54:#B7C3CC ToggleItemsIcon:645,67:#FF5C6C \
    UpperLine:660,1120:#2B3238 || fail "the item row picture is wrong"
"$checker" "$work/purchase.png" \
    Card:45,630:#2B3238 Header:110,1008:#38414A Row0Inset:360,936:#15191C Buy3xBtn0:372,836:#FFC83D \
    Buy10xBtn3:524,326:#FFC83D GoldOverPopup:600,1196:#2B3238 || fail "the purchase picture is wrong"
"$checker" "$work/hud_slider.png" \
    SliderFill:240,22:#FFC83D SliderHandle:360,22:#F5F7FA SliderBack:480,22:#15191C || fail "the slider row picture is wrong"
if [ -n "${DOCS_DIR:-}" ]; then
    cp "$work/hud_items.png" "$DOCS_DIR/hud_items.png"
    cp "$work/purchase.png" "$DOCS_DIR/purchase.png"
fi
echo "ok: the item row and the purchase pop-up in the window"
