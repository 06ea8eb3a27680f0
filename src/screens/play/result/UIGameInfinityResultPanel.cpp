/*
 * Shows the result of an Infinity game and keeps the best score and best turn in the player's
 * packed data. Open reads the score and the turn count from the world, so the world may be ended
 * only after it; both ways out do that. Retry and Close share the closing steps, and retryHandled_
 * tells Close whether the player is going home or playing again.
 */
#include "screens/play/result/UIGameInfinityResultPanel.h"

#include "data/user/UserData.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "play/controller/GameManager.h"
#include "framework/helpers/ScreenFields.h"
#include "screens/play/hud/UIGameMainPanel.h"

namespace Trelix6 {

namespace {

using IntRecords = OrderedDictionary<std::string, std::int32_t>;

// Without `create` nothing in the save is changed, and the answer may be null or point to an empty
// optional, so callers test both. With it, each missing level is added on the way down.
std::optional<IntRecords>* InfinityRecords(bool create) {
    if (!UserData::HasInstance() || !UserData::Instance().ThePackedUserData()) return nullptr;
    auto& dict = UserData::Instance().ThePackedUserData()->GameModeIntDict;
    if (!dict) {
        if (!create) return nullptr;
        dict.emplace();
    }
    auto* ints = dict->find(GameModeType::Infinity);
    if (!ints) {
        if (!create) return nullptr;
        ints = &(*dict)[GameModeType::Infinity];
    }
    if (!*ints && create) ints->emplace();
    return ints;
}

}  // namespace

std::int32_t UIGameInfinityResultPanel::StoredRecord(std::string_view key) {
    auto* ints = InfinityRecords(false);
    if (!ints || !*ints) return 0;
    const std::int32_t* value = (*ints)->find(std::string(key));
    return value ? *value : 0;
}

void UIGameInfinityResultPanel::StoreRecord(std::string_view key, std::int32_t value) {
    auto* ints = InfinityRecords(true);
    if (!ints || !*ints) return;
    (**ints)[std::string(key)] = value;
    UserData::Instance().PropertyChanged();
}

std::int32_t UIGameInfinityResultPanel::RecordBests(std::int32_t score, std::int32_t turnCount) {
    std::int32_t best = StoredRecord(kBestScoreKey);
    // Only a higher score is written. With 120 stored, 150 is saved and returned, while 120 or
    // less leaves the save alone and returns 120.
    if (best < score) {
        StoreRecord(kBestScoreKey, score);
        best = score;
    }
    // A turn count of 9 counts as turn 10, so it replaces a stored 9 but not a stored 10.
    if (StoredRecord(kBestTurnKey) < turnCount + 1) StoreRecord(kBestTurnKey, turnCount + 1);
    return best;
}

void UIGameInfinityResultPanel::OnCreate() {
    UIGameResultPopupPanel::OnCreate();
    wire("CloseBtn", [this] { OnClickMainBtn(); });
    wire("MainBtn", [this] { OnClickMainBtn(); });
    wire("ADGoldBtn", [this] { OnClickADGoldBtn(); });
    wire("RetryBtn", [this] { OnClickRetryBtn(); });
    setText("AdFreeGoldRewardText", "+" + std::to_string(FreeGoldAmount()));
}

void UIGameInfinityResultPanel::setGoldOverlay(bool over) const {
    // Outside the game state, or without the heads-up panel, the overlay is left as it is.
    if (!ports_->IsGameState || !ports_->IsGameState() || !ports_->Field) return;
    engine::GameObject* hud = ports_->Field("TheUIGameMainPanel");
    auto* panel = hud ? hud->getComponent<UIGameMainPanel>() : nullptr;
    if (!panel) return;
    // Shown: the gold counter draws with its own order, above the pop-ups.
    if (engine::GameObject* go = ScreenFields::Find(*hud, "GoldBtnCanvas"))
        if (auto* canvas = go->getComponent<engine::Canvas>()) canvas->setOverrideSorting(over);
    panel->OverayGoldBtn(over, false);
}

void UIGameInfinityResultPanel::Open() {
    UIPopupPanel::Open();
    setGoldOverlay(true);
    // The panel can be opened again after a retry; a flag left set would keep Close from going
    // home.
    retryHandled_ = false;
    setUpFreeGold(kAdKey);
    GameManager* gm = manager();
    const std::int32_t score = gm ? gm->TheWorld().Score() : 0;
    const std::int32_t best = RecordBests(score, gm ? gm->TheWorld().TurnCount() : 0);
    setText("BestScoreText", std::to_string(best));
    setText("CurrentScoreText", std::to_string(score));
    startTimeLeft();
}

void UIGameInfinityResultPanel::OnClickRetryBtn() {
    // Set before Close, which would otherwise also lead to the main menu while a new game is being
    // started.
    retryHandled_ = true;
    Close();
    terminateWorld();
    playNextFrame(GameModeType::Infinity, 0, true, false);
}

bool UIGameInfinityResultPanel::Close() {
    UIPopupPanel::Close();
    // Undone before the retry check, so the gold counter gets its normal order back on both ways
    // out.
    setGoldOverlay(false);
    if (retryHandled_) return true;
    terminateWorld();
    goToMainMenu();
    return true;
}

}  // namespace Trelix6
