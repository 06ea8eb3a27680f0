#!/bin/sh
# Opens each prototype scene in the game's window and checks two screenshots of it.
#   window_scenes.sh TRELIX SHOT_CHECK ASSETS WORK
set -u
trelix=$1 check=$2 assets=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
for name in BallMoveTest FirstPlaySceneCircle FirstPlaySceneNewBall FirstPlaySceneStarter; do
    printf 'wait 1\nscreenshot %s\nwait 0.5\nscreenshot %s\nquit\n' "$work/$name-1.png" "$work/$name-2.png" >"$work/script.txt"
    "$trelix" --data-dir "$work/data" --assets "$assets" --seed 3 --scene "$name" --script "$work/script.txt" \
        >"$work/$name.out" 2>&1 || { echo "FAIL: $name exited with $?"; cat "$work/$name.out"; exit 1; }
    if grep -q "no display; running headless" "$work/$name.out"; then
        echo "FAIL: $name opened no window"
        exit 1
    fi
    "$check" "$work/$name-1.png" "$work/$name-2.png" || { echo "FAIL: $name"; exit 1; }
done
echo "ok: the prototype scenes in the window"
