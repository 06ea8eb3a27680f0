#!/bin/sh
# The board in a real window: trelix plays the first shot of Normal stage 1 on a fresh
# data folder (run it under a virtual X server, see run-under-xvfb.sh) and the pictures
# and the log are checked.
#   board_e2e.sh TRELIX CHECKER ASSETS WORK
# With BOARD_PNG set, the aiming picture is also copied there (docs/board.png is made so).
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../window_run.sh"
trelix=$(absolute "$1") checker=$(absolute "$2") assets=$(absolute "$3")
window_work "$4"
window_game --stage 1 --data-dir "$work/data" --assets "$assets" --now 2024-03-05T10:00:00 --seed 7 \
    --script "$here/play_stage.txt"
window_shots before aim volley after
# The second turn starts with the score the first volley made.
score=$(sed -n 's/.*BoardHud: turn 2, score \([0-9]*\).*/\1/p' "$work/out" | head -n 1)
[ -n "$score" ] || fail "the second turn never started"
[ "$score" -gt 0 ] || fail "the first volley scored nothing"
"$checker" "$assets" 1 "$work/before.png" "$work/volley.png" "$work/after.png" || fail "the pictures are wrong"
if [ -n "${BOARD_PNG:-}" ]; then cp "$work/aim.png" "$BOARD_PNG"; fi
echo "ok: board in the window, score $score after the first volley"
