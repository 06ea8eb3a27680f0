#!/bin/sh
# The daily reward and the showcase in a real window (run it under a virtual X server, see
# run-under-xvfb.sh): a returning player's first visit of the day, the pictures checked by
# daily_shot_check.
#   daily_e2e.sh TRELIX TRELIX_DATA CHECKER ASSETS WORK
# With MENU_PNG_DIR set, the pictures are also copied there.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../window_run.sh"
trelix=$(absolute "$1") data_tool=$(absolute "$2") checker=$(absolute "$3") assets=$(absolute "$4")
window_work "$5"
window_player "$here/player12_daily.json" "$work/player"
window_game --data-dir "$work/player" --assets "$assets" --now 2024-03-05T10:00:00 --seed 7 \
    --script "$here/daily_window.txt"
window_shots daily showcase
"$checker" "$work/daily.png" "$work/showcase.png" || fail "the pictures are wrong"
if [ -n "${MENU_PNG_DIR:-}" ]; then
    cp "$work/daily.png" "$MENU_PNG_DIR/daily_reward.png"
    cp "$work/showcase.png" "$MENU_PNG_DIR/showcase.png"
fi
echo "ok: the daily reward and the showcase in the window"
