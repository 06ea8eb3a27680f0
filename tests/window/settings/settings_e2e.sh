#!/bin/sh
# The settings pop-up and a language change in a real window (run it under a virtual X
# server, see run-under-xvfb.sh): a returning player's pictures checked by
# settings_shot_check.
#   settings_e2e.sh TRELIX TRELIX_DATA CHECKER ASSETS WORK
# With SETTINGS_PNG_DIR set, the pictures are also copied there.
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
"$data_tool" encode PackedUserData "$here/../menu/player12.json" >"$work/player/data/upd" || fail "cannot encode the player"
"$trelix" --data-dir "$work/player" --assets "$assets" --now 2024-03-05T10:00:00 --seed 7 --language en \
    --script "$here/settings_window.txt" >"$work/out" 2>&1 || fail "trelix exited with $?"
grep -q "running headless" "$work/out" && fail "no window opened"
grep -q "names no installed font file\|no Noto font is installed\|cannot open font" "$work/out" && fail "a font is missing"
shots="menu_en settings language_ko language_ar language_hi menu_ko"
for shot in $shots; do
    [ -s "$work/$shot.png" ] || fail "no $shot.png"
done
"$checker" "$work/menu_en.png" "$work/settings.png" "$work/language_ko.png" "$work/menu_ko.png" ||
    fail "the pictures are wrong"
if [ -n "${SETTINGS_PNG_DIR:-}" ]; then
    for shot in $shots; do cp "$work/$shot.png" "$SETTINGS_PNG_DIR/"; done
fi
echo "ok: the settings and the Korean main menu in the window"
