#!/bin/sh
# e2e_cases.sh TRELIX TRELIX_DATA ASSETS SCRIPTS WORK CASE
set -u
trelix=$1 data_tool=$2 assets=$3 scripts=$4 work=$5 case=$6
rm -rf "$work"
mkdir -p "$work"
now=2024-03-05T10:00:00

run() {  # run SCRIPT [extra options]: output in $work/out, status in $status
    script=$1
    shift
    "$trelix" --headless --data-dir "$work/data" --assets "$assets" --now "$now" --seed 7 \
        --script "$scripts/$script" "$@" >"$work/out" 2>&1
    status=$?
}
fail() {
    echo "FAIL: $*"
    echo "--- output"
    cat "$work/out"
    exit 1
}
gold_is() {  # the saved record's gold, read back with the data tool
    "$data_tool" decode PackedUserData "$work/data/data/upd" >"$work/upd.json" || fail "/upd does not decode"
    tr -d ' \n' <"$work/upd.json" | grep -q '"UnifiedInventoryDict":{"0":\[{"ExtraData":null,"ID":null,"ItemType":0,"Quantity":'"$1"',' ||
        fail "the saved gold is not $1"
}
expect_status() {
    [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"
}

case $case in
first_start_game)
    run first_start.txt --country US
    expect_status 0
    grep -q '"event":"GameEnd_StageTotalFirst","params":\[\["Stage","0"\]\]' "$work/data/data/analytics.jsonl" ||
        fail "no GameEnd_StageTotalFirst event"
    grep -q "AccountManager.LevelSet: level 0" "$work/out" || fail "no level-0 report"
    ;;
kr_terms)
    run kr_terms.txt --country KR
    expect_status 0
    if grep -q "GameEnd_StageTotalFirst" "$work/data/data/analytics.jsonl" 2>/dev/null; then
        fail "a first-stage event before the terms were agreed"
    fi
    ;;
second_start_main)
    run first_start.txt
    expect_status 0
    run returning.txt
    expect_status 0
    ;;
back_key)
    run first_start.txt
    expect_status 0
    run back_key.txt
    expect_status 0
    ;;
app_pause)
    run app_pause.txt
    expect_status 0
    hud=$(grep -n "heads-up panel's pause check" "$work/out" | head -n 1 | cut -d: -f1)
    ad=$(grep -n "app paused; interstitial check" "$work/out" | head -n 1 | cut -d: -f1)
    [ -n "$hud" ] && [ -n "$ad" ] || fail "the pause checks did not run"
    [ "$hud" -lt "$ad" ] || fail "the interstitial check ran before the heads-up panel's pause check"
    grep -q "screenshot pause.png skipped" "$work/out" || fail "headless screenshot not skipped"
    ;;
play_win)
    run play_win.txt --stage 1 --ads none
    expect_status 0
    grep -q "play screens: stage clear with [123] stars" "$work/out" || fail "no success panel with its stars"
    grep -q "SceneStateManager: Game -> Game" "$work/out" || fail "Next did not start the next stage"
    grep -q '"event":"FlowInGame","params":\[\["Success","Next"\]\]' "$work/data/data/analytics.jsonl" ||
        fail "no Success/Next flow event"
    ;;
play_loss)
    run play_loss.txt --stage 20 --ads none
    expect_status 0
    grep -q "UIGameLastChancePanel: offering 600 gold" "$work/out" || fail "no last-chance offer before the result"
    grep -q "UIGameLastChancePanel: declined" "$work/out" || fail "the offer's countdown did not decline it"
    grep -q '"event":"FlowInGame","params":\[\["Failure","Retry"\]\]' "$work/data/data/analytics.jsonl" ||
        fail "no Failure/Retry flow event"
    ;;
infinity_end)
    run infinity_end.txt --mode infinity --ads none
    expect_status 0
    grep -q "play screens: Infinity over" "$work/out" || fail "no Infinity result"
    grep -q "SceneStateManager: Game -> Main" "$work/out" || fail "the result did not lead home"
    ;;
failed_expect)
    run failed_expect.txt
    expect_status 1
    grep -q "script line 2 failed: expect state Main" "$work/out" || fail "the failed line is not printed"
    grep -q "found: state Game" "$work/out" || fail "what was found is not printed"
    ;;
short_names)
    run first_start.txt
    expect_status 0
    run short_names.txt
    expect_status 1
    grep -q "script line 19 failed: expect Window active" "$work/out" || fail "the ambiguous line is not refused"
    # Every panel with a window is listed (more panels may come; these two are always there).
    grep 'found: "Window" fits [0-9]* objects: ' "$work/out" | grep 'OverlayCanvas/PopupRoot/ExitPanel/Window' |
        grep -q 'OverlayCanvas/PopupRoot/TermsPanel/Window' ||
        fail "the matches are not listed"
    ;;
bad_option)
    "$trelix" --headless --frames many >"$work/out" 2>&1
    status=$?
    expect_status 2
    grep -q "frames needs a count" "$work/out" || fail "no reason given"
    ;;
script_error)
    run bad_command.txt
    expect_status 2
    grep -q "script line 2: unknown command" "$work/out" || fail "no reason given"
    ;;
saves_decode)
    run first_start.txt
    expect_status 0
    "$data_tool" decode PackedUserData "$work/data/data/upd" >"$work/upd.json" || fail "/upd does not decode"
    "$data_tool" decode PackedLocalOnlyData "$work/data/data/lod" >"$work/lod.json" || fail "/lod does not decode"
    tr -d ' \n' <"$work/upd.json" | grep -q '"ID":"SendFirstUserStage0","ItemType":1,"Quantity":1,' ||
        fail "the first-player log item is not set"
    ;;
menu_stage)
    run first_start.txt
    expect_status 0
    run menu_stage.txt
    expect_status 0
    grep -q "SceneStateManager: Main -> Game" "$work/out" || fail "the stage was not started from the menu"
    grep -q "BoardHud: turn 2, score" "$work/out" || fail "the first turn of the stage did not end"
    ;;
new_player_stage0)
    run new_player_stage0.txt --country US
    expect_status 0
    ;;
exit_yes)
    run first_start.txt
    expect_status 0
    run exit_yes.txt
    expect_status 0
    grep -q "UIExitPanel: quitting" "$work/out" || fail "Yes did not quit"
    grep -q "script stopped: the game quit" "$work/out" || fail "the game did not end"
    if grep -q "script line 21: expect state Title" "$work/out"; then fail "the script ran on after the quit"; fi
    ;;
road_win)
    run first_start.txt
    expect_status 0
    run road_win.txt
    expect_status 0
    grep -q "SceneStateManager: Main -> Game" "$work/out" || fail "stage 1 was not started from the menu"
    grep -q "play screens: stage clear with [123] star" "$work/out" || fail "no success panel with its stars"
    grep -q "SceneStateManager: Game -> Game" "$work/out" || fail "Next did not start the next stage"
    ;;
road_home)
    run first_start.txt
    expect_status 0
    run road_home.txt
    expect_status 0
    grep -q "SceneStateManager: Game -> Main" "$work/out" || fail "the result did not lead home"
    ;;
road_loss)
    mkdir -p "$work/data/data"
    "$data_tool" encode PackedUserData "$scripts/../players/player19.json" >"$work/data/data/upd" || fail "cannot encode the player"
    run road_loss.txt
    expect_status 0
    grep -q "UIGameLastChancePanel: offering the ad" "$work/out" || fail "no last-chance ad offer before the result"
    grep -q "UIGameLastChancePanel: declined" "$work/out" || fail "the offer's countdown did not decline it"
    grep -q "SceneStateManager: Game -> Main" "$work/out" || fail "the failure panel did not lead home"
    ;;
play_item)
    mkdir -p "$work/data/data"
    "$data_tool" encode PackedUserData "$scripts/../players/player_items.json" >"$work/data/data/upd" || fail "cannot encode the player"
    run play_item.txt --stage 2 --ads none
    expect_status 0
    "$data_tool" decode PackedUserData "$work/data/data/upd" >"$work/upd.json" || fail "/upd does not decode"
    record=$(tr -d ' \n' <"$work/upd.json")
    echo "$record" | grep -q '"ID":"ITM004","ItemType":3,"Quantity":2,' || fail "three bought and one used should leave 2 laser drops"
    echo "$record" | grep -q '"ID":"ITM001","ItemType":3,"Quantity":3,' || fail "the other items changed"
    # 900 gold, less 300 for three laser drops and 200 for the undo.
    echo "$record" | grep -q '"ItemType":0,"Quantity":400,' || fail "the gold left is not 400"
    for event in GoldSpend_Total GoldSpend_Normal; do
        for id in ITM004 ITM005; do
            grep -q "\"event\":\"$event\",\"params\":\[\[\"DataID\",\"$id\"\]\]" "$work/data/data/analytics.jsonl" ||
                fail "no $event event for $id"
        done
    done
    grep -q "UIGameItemPurchasePanel: bought 3 ITM004 for 300 gold" "$work/out" || fail "no purchase in the log"
    ;;
last_chance_gold)
    mkdir -p "$work/data/data"
    "$data_tool" encode PackedUserData "$scripts/../players/player19.json" >"$work/data/data/upd" || fail "cannot encode the player"
    run last_chance_gold.txt --stage 2 --ads none
    expect_status 0
    grep -q "UIGameLastChancePanel: continue granted" "$work/out" || fail "the last chance was not taken"
    grep -q "play screens: stage clear with [123] stars" "$work/out" || fail "the stage was not won after the last chance"
    grep -q '"event":"GoldSpend_Total","params":\[\["DataID","ITM007"\]\]' "$work/data/data/analytics.jsonl" ||
        fail "no gold-spend event for the last chance"
    grep -q '"event":"Service_LastChance","params":\[\["Value","1"\]\]' "$work/data/data/analytics.jsonl" ||
        fail "no LastChance service event"
    gold_is 300
    ;;
last_chance_ad)
    mkdir -p "$work/data/data"
    "$data_tool" encode PackedUserData "$scripts/../players/player19.json" >"$work/data/data/upd" || fail "cannot encode the player"
    run last_chance_ad.txt --stage 2
    expect_status 0
    grep -q "UIGameLastChancePanel: continue granted" "$work/out" || fail "the last chance was not taken"
    grep -q "play screens: stage clear with [123] stars" "$work/out" || fail "the stage was not won after the last chance"
    grep -q '"event":"Service_Etc","params":\[\["Value","last_chance_normal"\]\]' "$work/data/data/analytics.jsonl" ||
        fail "no last_chance_normal service event"
    grep -q '"NormalLastChanceAdsToday": *"638451936000000000"' "$work/data/data/prefs.json" ||
        fail "today's Normal last-chance ad is not stored"
    gold_is 900
    ;;
pause_retry_home)
    mkdir -p "$work/data/data"
    "$data_tool" encode PackedUserData "$scripts/../players/player19.json" >"$work/data/data/upd" || fail "cannot encode the player"
    run pause_retry_home.txt --stage 3 --ads none
    expect_status 0
    grep -q '"event":"FlowInGame","params":\[\["Pause","Retry"\]\]' "$work/data/data/analytics.jsonl" ||
        fail "no Pause/Retry flow event"
    grep -q '"event":"FlowInGame","params":\[\["Pause","Main"\]\]' "$work/data/data/analytics.jsonl" ||
        fail "no Pause/Main flow event"
    grep -q "SceneStateManager: Game -> Game" "$work/out" || fail "Retry did not start the stage again"
    grep -q "SceneStateManager: Game -> Main" "$work/out" || fail "Yes did not lead home"
    gold_is 900
    ;;
menu_free_gold)
    run first_start.txt
    expect_status 0
    run menu_free_gold.txt
    expect_status 0
    grep -q "free_main" "$work/data/data/analytics.jsonl" || fail "no free_main service event"
    ;;
menu_star_pass)
    mkdir -p "$work/data/data"
    "$data_tool" encode PackedUserData "$scripts/../players/player19.json" >"$work/data/data/upd" || fail "cannot encode the player"
    run menu_star_pass.txt
    expect_status 0
    grep -q '"event":"Service_StarPass","params":\[\["Value","normal_1"\]\]' "$work/data/data/analytics.jsonl" ||
        fail "no StarPass service event"
    "$data_tool" decode PackedUserData "$work/data/data/upd" | tr -d ' \n' >"$work/upd.json" || fail "/upd does not decode"
    grep -q '"StarPassFreeObtains":\[0\]' "$work/upd.json" || fail "the claim is not saved"
    grep -q '"StarPassVIPObtains":\[\]' "$work/upd.json" || fail "the bonus row was claimed too"
    grep -q '"ItemType":0,"Quantity":1000,' "$work/upd.json" || fail "the gold is not saved"
    ;;
menu_parade)
    mkdir -p "$work/data/data"
    "$data_tool" encode PackedUserData "$scripts/../players/player19_parade_done.json" >"$work/data/data/upd" ||
        fail "cannot encode the player"
    run menu_parade.txt
    expect_status 0
    grep -q '"event":"Service_GetParade","params":\[\["Number","1"\]\]' "$work/data/data/analytics.jsonl" ||
        fail "no GetParade event for the second step"
    grep -q '"event":"Service_Etc","params":\[\["Value","free_parade"\]\]' "$work/data/data/analytics.jsonl" ||
        fail "no free_parade event"
    "$data_tool" decode PackedUserData "$work/data/data/upd" | tr -d ' \n' >"$work/upd.json" || fail "/upd does not decode"
    grep -q '"ParadeRewardDay":2,"ParadeRewardDayResetTimeStamp":638451936000000000' "$work/upd.json" ||
        fail "the parade day is not saved"
    grep -q '"ItemType":0,"Quantity":930,' "$work/upd.json" || fail "the step's gold is not saved"
    grep -q '"ID":"ITM001","ItemType":3,"Quantity":4,' "$work/upd.json" || fail "the step's item is not saved"
    ;;
infinity_menu)
    run first_start.txt
    expect_status 0
    run infinity_menu.txt
    expect_status 0
    grep -q "SceneStateManager: Main -> Game" "$work/out" || fail "Infinity was not started from the menu"
    grep -q "play screens: Infinity over" "$work/out" || fail "no Infinity result"
    grep -q "SceneStateManager: Game -> Main" "$work/out" || fail "the result did not lead home"
    ;;
daily_two_days)
    daily() {  # daily DAY STAMP GOLD: what the saved record says after a claim
        "$data_tool" decode PackedUserData "$work/data/data/upd" >"$work/upd.json" || fail "/upd does not decode"
        tr -d ' \n' <"$work/upd.json" >"$work/upd.flat"
        grep -q "\"DailyRewardDay\":$1,\"DailyRewardDayResetTimeStamp\":$2" "$work/upd.flat" ||
            fail "the record does not hold day $1 stamped $2"
        grep -q "\"ID\":null,\"ItemType\":0,\"Quantity\":$3," "$work/upd.flat" || fail "the gold is not $3"
    }
    run first_start.txt
    expect_status 0
    run daily_claim.txt
    expect_status 0
    grep -q "UIDailyRewardPanel: day 1 claimed" "$work/out" || fail "day 1 was not claimed"
    daily 1 638451936000000000 250
    run daily_none.txt
    expect_status 0
    now=2024-03-06T09:00:00
    run daily_claim.txt
    expect_status 0
    grep -q "UIDailyRewardPanel: day 2 claimed" "$work/out" || fail "day 2 was not claimed"
    daily 2 638452800000000000 330
    ;;
kr_terms_agree)
    run kr_terms_agree.txt --country KR
    expect_status 0
    grep -q '"event":"GameEnd_StageTotalFirst","params":\[\["Stage","0"\]\]' "$work/data/data/analytics.jsonl" ||
        fail "no GameEnd_StageTotalFirst event"
    grep -q "AccountManager.LevelSet: level 0" "$work/out" || fail "no level-0 report"
    "$data_tool" decode PackedUserData "$work/data/data/upd" >"$work/upd.json" || fail "/upd does not decode"
    tr -d ' \n' <"$work/upd.json" | grep -q '"ID":"SendFirstUserStage0","ItemType":1,"Quantity":1,' ||
        fail "the first-player log item is not set"
    ;;
settings_pages)
    mkdir -p "$work/data/data"
    "$data_tool" encode PackedUserData "$scripts/../players/player19.json" >"$work/data/data/upd" || fail "cannot encode the player"
    run settings_pages.txt
    expect_status 0
    tr -d ' \n' <"$work/data/data/prefs.json" | grep -q '"IsSFX":0' || fail "the sound switch was not kept"
    tr -d ' \n' <"$work/data/data/prefs.json" | grep -q '"IsAlarm":0' || fail "the reminder switch was not kept"
    grep -q "open page: https://orvane.example.com/privacy" "$work/out" || fail "the privacy page was not asked for"
    tr -d ' \n' <"$work/data/data/notifications.json" | grep -q '"scheduled":\[\]' ||
        fail "switching the reminders off left some scheduled"
    ;;
language_korean)
    run first_start.txt
    expect_status 0
    run language_korean.txt
    expect_status 0
    grep -q '"ko"' "$work/data/data/prefs.json" || fail "the language choice was not kept"
    ;;
cloud_roundtrip)
    mkdir -p "$work/data/data"
    "$data_tool" encode PackedUserData "$scripts/../players/player19.json" >"$work/data/data/upd" || fail "cannot encode the player"
    run cloud_save.txt --cloud file
    expect_status 0
    [ -s "$work/data/data/cloud/savegame.bin" ] || fail "nothing was saved to the cloud folder"
    sed 's/"Quantity": 900,/"Quantity": 5,/' "$scripts/../players/player19.json" >"$work/changed.json"
    "$data_tool" encode PackedUserData "$work/changed.json" >"$work/data/data/upd" || fail "cannot encode the changed player"
    run cloud_load.txt --cloud file
    expect_status 0
    "$data_tool" decode PackedUserData "$work/data/data/upd" >"$work/upd.json" || fail "/upd does not decode"
    tr -d ' \n' <"$work/upd.json" | grep -q '"ID":null,"ItemType":0,"Quantity":900,' ||
        fail "the loaded record does not hold the saved gold"
    ;;
*)
    echo "unknown case $case"
    exit 2
    ;;
esac
echo "ok: $case"
