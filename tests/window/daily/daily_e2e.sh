#!/bin/sh
# The daily reward and the showcase in a real window (run it under a virtual X server, see
# run-under-xvfb.sh): a returning player's first visit of the day, the pictures checked by
# daily_shot_check.
#   daily_e2e.sh TRELIX TRELIX_DATA CHECKER ASSETS WORK
# With MENU_PNG_DIR set, the pictures are also copied there.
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
mkdir -p "$work/player/data"
"$data_tool" encode PackedUserData "$here/player12_daily.json" >"$work/player/data/upd" || fail "cannot encode the player"
"$trelix" --data-dir "$work/player" --assets "$assets" --now 2024-03-05T10:00:00 --seed 7 \
    --script "$here/daily_window.txt" >"$work/out" 2>&1 || fail "trelix exited with $?"
grep -q "running headless" "$work/out" && fail "no window opened"
for shot in daily showcase; do
    [ -s "$work/$shot.png" ] || fail "no $shot.png"
done
"$checker" "$work/daily.png" "$work/showcase.png" || fail "the pictures are wrong"
if [ -n "${MENU_PNG_DIR:-}" ]; then
    cp "$work/daily.png" "$MENU_PNG_DIR/daily_reward.png"
    cp "$work/showcase.png" "$MENU_PNG_DIR/showcase.png"
fi
echo "ok: the daily reward and the showcase in the window"
