#!/bin/sh
# The play screens in a real window (run it under a virtual X server, see run-under-xvfb.sh):
# trelix plays Normal stage 1 to its clear and the pictures of the heads-up panel in a
# volley and of the success panel are checked against their widgets' colours.
#   screens_e2e.sh TRELIX CHECKER ASSETS WORK
# With DOCS_DIR set, the two pictures are also copied there (docs/hud.png and
# docs/result.png are made so).
set -u
here=$(cd "$(dirname "$0")" && pwd)
absolute() { (cd "$(dirname "$1")" && echo "$(pwd)/$(basename "$1")"); }
trelix=$(absolute "$1") checker=$(absolute "$2") assets=$(absolute "$3")
rm -rf "$4"
mkdir -p "$4"
work=$(cd "$4" && pwd)
cd "$work" || exit 1
"$trelix" --stage 1 --dt 0.05 --data-dir "$work/data" --assets "$assets" --now 2024-03-05T10:00:00 --seed 7 \
    --script "$here/play_screens.txt" >"$work/out" 2>&1
status=$?
fail() {
    echo "FAIL: $*"
    echo "--- trelix output"
    cat "$work/out"
    exit 1
}
[ "$status" -eq 0 ] || fail "trelix exited with $status"
grep -q "running headless" "$work/out" && fail "no window opened"
# Widget rectangles of the templates (reference pixels, y up) and their colours.
"$checker" "$work/hud_volley.png" \
    UpperLine:660,1120:#262A45 PauseBtn:36,1250:#3E8EF0 GoldBack:600,1196:#1B1E38 \
    GatherBtn:35,30:#4CC76B UndoTurnBtn:690,30:#FFB830 LowerLine:360,12:#262A45 \
    ScoreStar0:126,1120:#FFC83D || fail "the heads-up picture is wrong"
"$checker" "$work/result.png" \
    Card:80,640:#F4EEDC Header:130,1100:#4CC76B NextBtn:150,470:#4CC76B \
    ScoreStarAnims0:150,858:#FFC83D CloseBtn:230,388:#9A9CA8 || fail "the result picture is wrong"
if [ -n "${DOCS_DIR:-}" ]; then
    cp "$work/hud_volley.png" "$DOCS_DIR/hud.png"
    cp "$work/result.png" "$DOCS_DIR/result.png"
fi
echo "ok: heads-up and result panels in the window"
