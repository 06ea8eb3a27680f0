#!/bin/sh
# The settings pop-up and a language change in a real window (run it under a virtual X
# server, see run-under-xvfb.sh): a returning player's pictures checked by
# settings_shot_check.
#   settings_e2e.sh TRELIX TRELIX_DATA CHECKER ASSETS WORK
# With SETTINGS_PNG_DIR set, the pictures are also copied there.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../window_run.sh"
trelix=$(absolute "$1") data_tool=$(absolute "$2") checker=$(absolute "$3") assets=$(absolute "$4")
window_work "$5"
window_player "$here/../menu/player12.json" "$work/player"
window_game --data-dir "$work/player" --assets "$assets" --now 2024-03-05T10:00:00 --seed 7 --language en \
    --script "$here/settings_window.txt"
grep -q "names no installed font file\|no Noto font is installed\|cannot open font" "$work/out" && fail "a font is missing"
shots="menu_en settings language_ko language_ar language_hi menu_ko"
window_shots $shots
"$checker" "$work/menu_en.png" "$work/settings.png" "$work/language_ko.png" "$work/menu_ko.png" ||
    fail "the pictures are wrong"
if [ -n "${SETTINGS_PNG_DIR:-}" ]; then
    for shot in $shots; do cp "$work/$shot.png" "$SETTINGS_PNG_DIR/"; done
fi
echo "ok: the settings and the Korean main menu in the window"
