#!/bin/sh
# shop_cases.sh TRELIX TRELIX_DATA ASSETS HERE WORK CASE: the shop and the rescue ladder
# played from the main menu (the shop also from stage 10) by a returning player (players/player19.json: 900 gold, the
# starter ball, today's ladder on level 1), then the saved record read back.
set -u
trelix=$1 data_tool=$2 assets=$3 here=$4 work=$5 case=$6
rm -rf "$work"
mkdir -p "$work/data/data"
fail() {
    echo "FAIL: $*"
    echo "--- output"
    cat "$work/out"
    exit 1
}
"$data_tool" encode PackedUserData "$here/../players/player19.json" >"$work/data/data/upd" || fail "cannot encode the player"
start=
[ "$case" = shop_in_play ] && start="--stage 10"
# shellcheck disable=SC2086
"$trelix" --headless --data-dir "$work/data" --assets "$assets" --now 2024-03-05T10:00:00 --seed 7 $start \
    --script "$here/$case.txt" >"$work/out" 2>&1 || fail "the script failed"
"$data_tool" decode PackedUserData "$work/data/data/upd" >"$work/upd.json" || fail "/upd does not decode"
record=$(tr -d ' \n' <"$work/upd.json")
has() { echo "$record" | grep -q "$1" || fail "the saved record lacks $1"; }
gold='"0":\[{"ExtraData":null,"ID":null,"ItemType":0,"Quantity":'
items='"3":\[{"ExtraData":null,"ID":"ITM004","ItemType":3,"Quantity":3,"TimeStamp":0},{"ExtraData":null,"ID":"ITM001","ItemType":3,"Quantity":3,"TimeStamp":0},{"ExtraData":null,"ID":"ITM002","ItemType":3,"Quantity":3,"TimeStamp":0},{"ExtraData":null,"ID":"ITM003","ItemType":3,"Quantity":3,"TimeStamp":0}\]'
events="$work/data/data/analytics.jsonl"
case $case in
shop_ball)
    has "${gold}400,"
    has '"2":\[{"ExtraData":null,"ID":"BAL001","ItemType":2,"Quantity":0,"TimeStamp":0},{"ExtraData":null,"ID":"BAL003","ItemType":2,"Quantity":1,"TimeStamp":0}\]'
    has '"SelectedBallID":"BAL003"'
    has "$items"
    order=$(grep -o '"event":"\(GoldSpend_Total\|GoldSpend_Main\|PurchaseBall\)","params":\[\[[^]]*\]\]' "$events" | tr '\n' ' ')
    [ "$order" = '"event":"GoldSpend_Total","params":[["DataID","BAL003"]] "event":"GoldSpend_Main","params":[["DataID","BAL003"]] "event":"PurchaseBall","params":[["BallDataID","BAL003"]] ' ] ||
        fail "the purchase events are $order"
    ;;
shop_in_play)
    has "${gold}600,"
    has '"2":\[{"ExtraData":null,"ID":"BAL001","ItemType":2,"Quantity":0,"TimeStamp":0},{"ExtraData":null,"ID":"BAL002","ItemType":2,"Quantity":1,"TimeStamp":0}\]'
    has '"SelectedBallID":"BAL002"'
    has "$items"
    grep -q '"event":"GoldSpend_Normal","params":\[\["DataID","BAL002"\]\]' "$events" || fail "no in-play gold spend"
    ;;
rescue_win)
    has "${gold}910,"
    has '"LastOpenRescueLevelIndex":1,'
    has '"RescueLevelFilters":\[1,1,1,0,0\]'
    has '"2":\[{"ExtraData":null,"ID":"BAL001","ItemType":2,"Quantity":0,"TimeStamp":0}\]'
    has "$items"
    grep -q "SceneStateManager: Main -> Game" "$work/out" || fail "the level was not started from the menu"
    grep -q "SceneStateManager: Game -> Main" "$work/out" || fail "closing the list did not go home"
    grep -q '"event":"GameEndRescue_RescueWin","params":\[\["Number","1"\]\]' "$events" || fail "no rescue win event"
    ;;
*)
    echo "unknown case $case"
    exit 2
    ;;
esac
echo "ok: $case"
