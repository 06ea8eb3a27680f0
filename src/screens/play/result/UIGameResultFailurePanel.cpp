/*
 * Handles a lost Normal stage: it shows the stage's name and the countdown, and leads to a plain
 * retry, a boosted retry after a rewarded ad, or home. Both retries set retryHandled_, close the
 * panel, note the stage index, end the world and start play from a delayed call. Close on its own
 * ends the world and goes to the main menu.
 */
#include "screens/play/result/UIGameResultFailurePanel.h"

#include "data/manager/DataManager.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "framework/sound/SoundManager.h"
#include "play/controller/GameManager.h"
#include "screens/play/IPlayPopups.h"

namespace Trelix6 {

// Gives 0 while the reward table or its parade rows are missing.
std::int32_t UIGameResultFailurePanel::ParadeRowCount() {
    if (!DataManager::HasInstance()) return 0;
    const auto& rewards = DataManager::Instance().RawUnifiedRewardDataCollection();
    if (!rewards || !rewards->DataIndicesDict) return 0;
    const auto* rows = rewards->DataIndicesDict->find(UnifiedRewardCategory::Parade);
    return rows && *rows ? static_cast<std::int32_t>((*rows)->size()) : 0;
}

void UIGameResultFailurePanel::OnCreate() {
    UIGameResultPopupPanel::OnCreate();
    wire("CloseBtn", [this] { Close(); });
    wire("MainBtn", [this] { Close(); });
    wire("RetryBtn", [this] { OnClickRetryBtn(); });
    wire("RetryITM2Btn", [this] { OnClickRetryITM2Btn(); });
}

void UIGameResultFailurePanel::Open() {
    UIPopupPanel::Open();
    retryHandled_ = false;
    if (Net::Orvane::Halcyx::SoundManager::HasInstance())
        Net::Orvane::Halcyx::SoundManager::Instance().PlaySFX(kOpenSound, 1.0f);
    if (UserData::HasInstance() && UserData::Instance().ThePackedUserData()) {
        const auto& service = UserData::Instance().ThePackedUserData()->ThePackedServiceData;
        // With 7 parade rows, a ParadeRewardDay of 6 still opens the parade and 7 no longer does.
        if (service && service->ParadeRewardDay < ParadeRowCount() && ports_->Popups) ports_->Popups->OpenParadeReward();
    }
    if (GameManager* gm = manager()) setText("StageText", gm->TheWorld().TheStageData().Text.value_or(""));
    startTimeLeft();
}

void UIGameResultFailurePanel::OnClickRetryBtn() {
    // Has to come before Close, which would otherwise log "Main" and go home.
    retryHandled_ = true;
    Close();
    GameManager* gm = manager();
    const std::int32_t stage = gm ? gm->StageIndex() : 0;
    log("Failure", "Retry");
    terminateWorld();
    playNextFrame(GameModeType::Normal, stage, true, true);
}

void UIGameResultFailurePanel::OnClickRetryITM2Btn() {
    // No ad to watch: the panel stays, with its plain retry.
    if (!ports_->ShowRewarded || !ports_->IsRewardedShowable || !ports_->IsRewardedShowable()) {
        engine::Log::info("UIGameResultFailurePanel: no rewarded ad ready; the boost retry does nothing");
        return;
    }
    // From here on the panel is closed and the world ends, so each outcome of the delayed call has
    // to start play again.
    retryHandled_ = true;
    Close();
    GameManager* gm = manager();
    const std::int32_t stage = gm ? gm->StageIndex() : 0;
    terminateWorld();
    // The callbacks below hold the ports and the stage by value and never the panel, because the
    // ad can outlast it.
    std::shared_ptr<const PlayScreenPorts> ports = ports_;
    // Without the reward the stage is retried as by the plain retry, never left without a board.
    auto plainRetry = [ports, stage] {
        engine::Log::info("UIGameResultFailurePanel: the boost ad ended without reward; a plain retry");
        if (ports->LogInGameFlowEvent) ports->LogInGameFlowEvent("Failure", "Retry");
        if (ports->PlayGame) ports->PlayGame(GameModeType::Normal, stage, true, true);
    };
    engine::Engine::get().delayCall(0.0f, [ports, stage, plainRetry] {
        // Asked again because the ad that was ready at the click may be gone when this call runs.
        if (!ports->IsRewardedShowable || !ports->IsRewardedShowable()) {
            plainRetry();
            return;
        }
        ports->ShowRewarded({}, [ports, stage] {
            if (ports->LogServiceEtc) ports->LogServiceEtc("retry_boost");
            // The boost is switched on before PlayGame, so it is already set when the stage
            // starts. The plain retry passes true for both ad flags; this one, coming after an ad,
            // passes false.
            if (GameManager* manager = GameManager::Instance()) manager->SetADITM2RetryUsing(true);
            if (ports->PlayGame) ports->PlayGame(GameModeType::Normal, stage, false, false);
        }, plainRetry);
    });
}

bool UIGameResultFailurePanel::Close() {
    UIPopupPanel::Close();
    // The retry handlers log and end the world themselves, so only the way home continues below.
    if (retryHandled_) return true;
    log("Failure", "Main");
    terminateWorld();
    goToMainMenu();
    return true;
}

}  // namespace Trelix6
