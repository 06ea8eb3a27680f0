#!/bin/sh
# Builds an assets folder with the data tool alone and starts the game on it.
# usage: whole_assets.sh TOOL TRELIX CONTENT_DIR WORK_DIR
set -u
tool=$1 trelix=$2 content=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/out" ] && cat "$work/out" >&2
    exit 1
}
"$tool" build "$content" "$work/assets" > "$work/out" 2>&1 || fail "the build failed"
for f in Data/manifest.json Scenes/Title.json Scenes/Main.json Sprites/styles.json Sounds/manifest.json \
    "Fonts & Materials/NotoSans-Medium.json" "Fonts & Materials/NotoSans-Medium Shadow6.json"; do
    [ -f "$work/assets/$f" ] || fail "no $f in the built folder"
done
"$trelix" --headless --assets "$work/assets" --data-dir "$work/data" --now 2024-03-05T10:00:00 --seed 7 \
    --frames 300 > "$work/out" 2>&1 || fail "the game did not run on the built folder"
if grep -q "did not load\|no sound manifest\|cannot load" "$work/out"; then fail "the built folder lacks something"; fi
echo "ok: whole assets"
