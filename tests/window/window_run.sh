# Shared set-up of the window runs, sourced by each *_e2e.sh: a fresh work folder, the
# failure report with the game's output, a player record in a data folder, and one game
# run that must have opened a real window.
absolute() { (cd "$(dirname "$1")" && echo "$(pwd)/$(basename "$1")"); }

# window_work DIR: empties DIR, makes it the work folder ($work) and goes there.
window_work() {
    rm -rf "$1"
    mkdir -p "$1"
    work=$(cd "$1" && pwd)
    cd "$work" || exit 1
}

fail() {
    echo "FAIL: $*"
    [ -f "$work/out" ] && { echo "--- trelix output"; cat "$work/out"; }
    exit 1
}

# window_player PLAYER.json DATA_DIR: the player's record as DATA_DIR's save.
window_player() {
    mkdir -p "$2/data"
    "$data_tool" encode PackedUserData "$1" >"$2/data/upd" || fail "cannot encode $1"
}

# window_game ARGS...: one run of the game ($trelix) into $work/out; it must exit 0 in a window.
window_game() {
    "$trelix" "$@" >"$work/out" 2>&1 || fail "trelix exited with $? ($*)"
    grep -q "running headless" "$work/out" && fail "no window opened"
    return 0
}

# window_shots NAME...: each NAME.png was written and is not empty.
window_shots() {
    for shot in "$@"; do
        [ -s "$work/$shot.png" ] || fail "no $shot.png"
    done
}
