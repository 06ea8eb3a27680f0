#!/bin/sh
# The main menu and its stage list in a real window (run it under a virtual X server, see
# run-under-xvfb.sh): two returning players, their pictures checked by menu_shot_check.
#   menu_e2e.sh TRELIX TRELIX_DATA CHECKER ASSETS WORK
# With MENU_PNG_DIR set, the pictures are also copied there (docs/ is made so).
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../window_run.sh"
trelix=$(absolute "$1") data_tool=$(absolute "$2") checker=$(absolute "$3") assets=$(absolute "$4")
window_work "$5"
play() {  # play PLAYER.json SCRIPT
    window_player "$here/$1" "$work/$1"
    window_game --data-dir "$work/$1" --assets "$assets" --now 2024-03-05T10:00:00 --seed 7 --script "$here/$2"
}
play player12.json menu_window.txt
play player40.json stage_list_window.txt
window_shots main_menu dragged stage_list
"$checker" "$work/main_menu.png" "$work/dragged.png" "$work/stage_list.png" || fail "the pictures are wrong"
if [ -n "${MENU_PNG_DIR:-}" ]; then
    cp "$work/main_menu.png" "$MENU_PNG_DIR/main_menu.png"
    cp "$work/stage_list.png" "$MENU_PNG_DIR/stage_list.png"
fi
echo "ok: the main menu and the stage list in the window"
