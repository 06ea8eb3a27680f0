/*
 * Splits the ways out of a lost level by _needRetry: an ordinary Close ends the world and goes to
 * the main menu, while a retry closes the panel only and does the rest itself.
 */
#include "screens/play/rescue/UIGameRescueResultFailurePanel.h"

#include "data/tables/StageRescueData.h"
#include "framework/sound/SoundManager.h"
#include "play/controller/GameManager.h"

namespace Trelix6 {

void UIGameRescueResultFailurePanel::OnCreate() {
    UIGameRescueResultPopupPanel::OnCreate();
    engine::WeakRef<UIGameRescueResultFailurePanel> self(this);
    wire("CloseBtn", [self] {
        if (auto* p = self.get()) p->Close();
    });
    wire("RetryBtn", [self] {
        if (auto* p = self.get()) p->OnClickRetryBtn();
    });
}

void UIGameRescueResultFailurePanel::Open() {
    UIPopupPanel::Open();
    // A retry from an earlier showing would otherwise keep Close from leading home.
    _needRetry = false;
    GameManager* gm = manager();
    setShown("CharSkeleton", gm && gm->TheWorld().TestBoardFailed());
    showButtons();
    enableCurrencyCanvas();
    setInteractable(false);
    if (Net::Orvane::Halcyx::SoundManager::HasInstance())
        Net::Orvane::Halcyx::SoundManager::Instance().PlaySFX(kOpenSound, 1.0f);
    setInteractable(true);
    showLevelName();
    watchAd(kAdKey);
    writeGold();
}

void UIGameRescueResultFailurePanel::OnClickRetryBtn() {
    // Set before Close, which reads it; set later, the retry would also go to the main menu.
    _needRetry = true;
    const StageRescueData* data = RescueData();
    // Copied out before terminateWorld, since data points into the world.
    const std::int32_t row = data ? data->DataIndex : 0;
    Close();
    terminateWorld();
    // The same level again, with the interstitial check forced.
    if (ports_->PlayGame) ports_->PlayGame(GameModeType::Rescue, row, true, true);
}

bool UIGameRescueResultFailurePanel::Close() {
    UIPopupPanel::Close();
    if (_needRetry) return true;
    terminateWorld();
    goToMainMenu();
    return true;
}

}  // namespace Trelix6
