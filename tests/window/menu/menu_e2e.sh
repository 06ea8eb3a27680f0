#!/bin/sh
# The main menu and its stage list in a real window (run it under a virtual X server, see
# run-under-xvfb.sh): two returning players, their pictures checked by menu_shot_check.
#   menu_e2e.sh TRELIX TRELIX_DATA CHECKER ASSETS WORK
# With MENU_PNG_DIR set, the pictures are also copied there (docs/ is made so).
set -u
here=$(cd "$(dirname "$0")" && pwd)
absolute() { (cd "$(dirname "$1")" && echo "$(pwd)/$(basename "$1")"); }
trelix=$(absolute "$1") data_tool=$(absolute "$2") checker=$(absolute "$3") assets=$(absolute "$4")
rm -rf "$5"
mkdir -p "$5"
work=$(cd "$5" && pwd)
cd "$work" || exit 1
fail() {
    echo "FAIL: $*"
    [ -f "$work/out" ] && { echo "--- trelix output"; cat "$work/out"; }
    exit 1
}
play() {  # play PLAYER.json SCRIPT
    mkdir -p "$work/$1/data"
    "$data_tool" encode PackedUserData "$here/$1" >"$work/$1/data/upd" || fail "cannot encode $1"
    "$trelix" --data-dir "$work/$1" --assets "$assets" --now 2024-03-05T10:00:00 --seed 7 \
        --script "$here/$2" >"$work/out" 2>&1 || fail "trelix exited with $? on $2"
    grep -q "running headless" "$work/out" && fail "no window opened"
    return 0
}
play player12.json menu_window.txt
play player40.json stage_list_window.txt
for shot in main_menu dragged stage_list; do
    [ -s "$work/$shot.png" ] || fail "no $shot.png"
done
"$checker" "$work/main_menu.png" "$work/dragged.png" "$work/stage_list.png" || fail "the pictures are wrong"
if [ -n "${MENU_PNG_DIR:-}" ]; then
    cp "$work/main_menu.png" "$MENU_PNG_DIR/main_menu.png"
    cp "$work/stage_list.png" "$MENU_PNG_DIR/stage_list.png"
fi
echo "ok: the main menu and the stage list in the window"
