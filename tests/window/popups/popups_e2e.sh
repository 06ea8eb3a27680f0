#!/bin/sh
# The pause and last-chance pop-ups in a real window (run it under a virtual X server, see
# run-under-xvfb.sh): trelix plays Normal stage 2 for a player with 900 gold, pauses once,
# then loses the stage on purpose, and the pictures are checked against the colours of the
# pop-ups' widgets; the countdown ring must have run down between its two pictures.
#   popups_e2e.sh TRELIX TRELIX_DATA CHECKER ASSETS PLAYER WORK
# With DOCS_DIR set, the pause and last-chance pictures are also copied there (docs/pause.png
# and docs/last_chance.png are made so).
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
    echo "--- trelix output"
    cat "$work/out"
    exit 1
}
"$data_tool" encode PackedUserData "$player" >"$work/data/data/upd" || fail "cannot encode the player"
"$trelix" --stage 2 --dt 0.05 --ads none --data-dir "$work/data" --assets "$assets" --now 2024-03-05T10:00:00 --seed 7 \
    --script "$here/popups.txt" >"$work/out" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "trelix exited with $status"
grep -q "running headless" "$work/out" && fail "no window opened"
# Points inside widgets' rectangles (reference pixels, y up) and the palette colour of their look.
"$checker" "$work/pause.png" \
    Card:70,640:#2B3238 Header:200,1000:#38414A SFXRow:110,735:#15191C ResumeBtn:545,590:#3DD68C \
    RetryBtn:545,462:#FFC83D GotoMainBtn:545,345:#38414A || fail "the pause picture is wrong"
"$checker" "$work/last_chance.png" \
    Card:70,640:#2B3238 Header:120,1008:#38414A CountRing:360,578:#FFC83D \
    GoldDiscountLastChanceBtn:545,460:#FFC83D CloseBtn:460,330:#38414A || fail "the last-chance picture is wrong"
# Two seconds on, the ring has emptied past nine o'clock.
"$checker" "$work/last_chance_later.png" \
    Card:70,640:#2B3238 CountRingSpent:258,680:#15191C || fail "the countdown did not run"
grep -q "UIGameLastChancePanel: continue granted" "$work/out" || fail "the continue was not bought"
if [ -n "${DOCS_DIR:-}" ]; then
    cp "$work/pause.png" "$DOCS_DIR/pause.png"
    cp "$work/last_chance.png" "$DOCS_DIR/last_chance.png"
fi
echo "ok: pause and last-chance pop-ups in the window"
