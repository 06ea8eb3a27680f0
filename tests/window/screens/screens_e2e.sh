#!/bin/sh
# The play screens in a real window (run it under a virtual X server, see run-under-xvfb.sh):
# trelix plays Normal stage 1 to its clear and the pictures of the heads-up panel in a
# volley and of the success panel are checked against their widgets' colours.
#   screens_e2e.sh TRELIX CHECKER ASSETS WORK
# With DOCS_DIR set, the two pictures are also copied there (docs/hud.png and
# docs/result.png are made so).
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../window_run.sh"
trelix=$(absolute "$1") checker=$(absolute "$2") assets=$(absolute "$3")
window_work "$4"
window_game --stage 1 --dt 0.05 --ads none --data-dir "$work/data" --assets "$assets" --now 2024-03-05T10:00:00 --seed 7 \
    --script "$here/play_screens.txt"
# Points inside widgets' rectangles (reference pixels, y up) and the palette colour of their look.
"$checker" "$work/hud_volley.png" \
    UpperLine:660,1120:#2B3238 PauseBtn:80,1200:#38414A GoldBtnCanvas:600,1196:#2B3238 \
    GatherBtn:60,30:#3DD68C UndoTurnBtn:620,30:#FFC83D LowerLine:360,12:#2B3238 \
    ScoreStarAnims0:126,1120:#FFD84D || fail "the heads-up picture is wrong"
"$checker" "$work/result.png" \
    Card:60,640:#2B3238 Header:150,1080:#38414A NextBtn:200,455:#3DD68C ScoreStarAnims0:150,858:#FFD84D \
    ParadeRewardBtn:150,255:#A77BFF RescueBtn:600,255:#4DA3FF || fail "the result picture is wrong"
if [ -n "${DOCS_DIR:-}" ]; then
    cp "$work/hud_volley.png" "$DOCS_DIR/hud.png"
    cp "$work/result.png" "$DOCS_DIR/result.png"
fi
echo "ok: heads-up and result panels in the window"
