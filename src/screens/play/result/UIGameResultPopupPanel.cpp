/*
 * Holds what the result panels share: finding and wiring widgets by name, the countdown label, the
 * free gold for an ad, and the ways out of play. A derived panel calls this OnCreate and then
 * wires its own buttons; its Open starts the countdown and, where it has the button, sets up the
 * free gold. Links go through the main menu when one exists and otherwise through the ports.
 * Entries of the ports may be empty, so each is tested before use.
 */
#include "screens/play/result/UIGameResultPopupPanel.h"

#include "data/manager/DataManager.h"
#include "data/save/UnifiedInventoryCurrencyType.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "play/controller/GameManager.h"
#include "screens/menu/UIMainMenuPanel.h"
#include "screens/menu/UserRewardInfo.h"
#include "screens/play/IPlayPopups.h"
#include "framework/helpers/ScreenFields.h"
#include "screens/play/result/ResultTimeLeft.h"

namespace Trelix6 {

GameManager* UIGameResultPopupPanel::manager() const { return GameManager::Instance(); }

engine::GameObject* UIGameResultPopupPanel::field(std::string_view name) const {
    return ScreenFields::Find(gameObject(), name);
}


void UIGameResultPopupPanel::setText(std::string_view name, const std::string& text) const {
    // A missing label is skipped silently, whereas wire logs a missing button as an error.
    if (auto* t = widget<engine::Text>(name)) t->setText(text);
}

void UIGameResultPopupPanel::wire(std::string_view name, std::function<void()> action) {
    auto* button = widget<engine::Button>(name);
    if (!button) {
        engine::Log::error(gameObject().path() + ": no button " + std::string(name));
        return;
    }
    // Earlier listeners are dropped first, so wiring a button twice leaves only the last action
    // and one click never runs two.
    button->onClick().removeAllListeners();
    button->onClick().addListener(std::move(action));
}

void UIGameResultPopupPanel::OnCreate() {
    UIPopupPanel::OnCreate();
    // This handler needs only the ports; the rescue handler needs the panel, since it may have to
    // close it.
    wire("ParadeRewardBtn", [ports = ports_] {
        if (UIMainMenuPanel* menu = UIMainMenuPanel::Instance())
            menu->OnClickParadeRewardBtn();
        else if (ports->Popups)
            ports->Popups->OpenParadeReward();
    });
    wire("RescueBtn", [this] { OnClickRescueBtn(); });
}

void UIGameResultPopupPanel::OnClickRescueBtn() {
    if (UIMainMenuPanel* menu = UIMainMenuPanel::Instance()) {
        menu->OnClickRescueModeBtn();
        return;
    }
    // A result on top of the stack gives way to the rescue list.
    if (UIPopup* top = UIPopup::LastPopupStack.Peek(); top == this) {
        if (GameManager* gm = manager()) gm->SetImpactBallState(false);
        // Close is virtual, so this runs the derived panel's own way out, not just the hiding,
        // before the rescue list opens.
        Close();
    }
    if (ports_->Popups) ports_->Popups->OpenRescueList();
}

// Without a usable first offer the amount is 0; the label then reads "+0" and a watched ad adds
// nothing.
std::int32_t UIGameResultPopupPanel::FreeGoldAmount() {
    if (!DataManager::HasInstance()) return 0;
    const auto& market = DataManager::Instance().RawMarketDataCollection();
    if (!market || !market->GoldTypeArray || market->GoldTypeArray->empty() || !market->GoldTypeArray->front())
        return 0;
    return market->GoldTypeArray->front()->RewardQuantity;
}

void UIGameResultPopupPanel::startTimeLeft() {
    // Stops the loop of an earlier Open, so that two loops never write the same label.
    crtDailyTimeStamp_.stop();
    crtDailyTimeStamp_ = startRoutine(etorDailyTimeStamp());
}

engine::Routine UIGameResultPopupPanel::etorDailyTimeStamp() {
    while (true) {
        // Written before the first wait, so the label is right at once. Each pass reads the clock
        // anew, so late wake-ups do not add up and the countdown starts over by itself after
        // midnight.
        setText("RescueTimeLeft", ResultTimeLeft::TextAt(engine::WallClock::nowTicks()));
        co_await engine::WaitRealSeconds{kTimeLeftPeriod};
    }
}

void UIGameResultPopupPanel::setUpFreeGold(int adKey) {
    auto* button = widget<engine::Button>("ADGoldBtn");
    if (!button) return;
    // With no IsRewardedShowable port the button stays off.
    button->setInteractable(ports_->IsRewardedShowable && ports_->IsRewardedShowable());
    if (ports_->StartCheckAD) ports_->StartCheckAD(*this, adKey, button);
}

void UIGameResultPopupPanel::OnClickADGoldBtn() {
    // Readiness is tested again at the click, as it may have changed since the button was set up.
    if (!ports_->ShowRewarded || !ports_->IsRewardedShowable || !ports_->IsRewardedShowable()) return;
    // The ad can outlast the panel. The click handler therefore holds it weakly, and the success
    // handler holds only the ports, so the gold is granted even when the panel is gone.
    engine::WeakRef<UIGameResultPopupPanel> self(this);
    auto click = [self] {
        if (auto* p = self.get())
            if (auto* b = p->widget<engine::Button>("ADGoldBtn")) b->setInteractable(false);
    };
    auto success = [ports = ports_] {
        if (ports->LogServiceEtc) ports->LogServiceEtc("free_result");
        const std::int32_t amount = FreeGoldAmount();
        if (UserData::HasInstance()) {
            UserData& user = UserData::Instance();
            // The gold is added before any animation starts, so it stays granted when neither the
            // menu nor GoldFlyIn can show it.
            if (auto gold = user.GetCurrency(UnifiedInventoryCurrencyType::Gold)) gold->Quantity += amount;
            user.PropertyChanged();
        }
        const engine::Vector3 from = ports->LastSelectedPosition ? ports->LastSelectedPosition() : engine::Vector3{};
        // The main menu plays the flight when it exists; during play without it, the port does.
        // Both start at the last selected position, or at the origin when that port is missing.
        if (UIMainMenuPanel* menu = UIMainMenuPanel::Instance(); menu && UserData::HasInstance()) {
            UserRewardInfo info;
            info.InventoryItem = UserData::Instance().GetCurrency(UnifiedInventoryCurrencyType::Gold);
            info.SubType = 0;
            info.Quantity = amount;
            info.FromPos = from;
            menu->DoUserRewardDirector(info);
        } else if (ports->GoldFlyIn) {
            ports->GoldFlyIn(amount, from);
        }
    };
    ports_->ShowRewarded(std::move(click), std::move(success), {});
}

void UIGameResultPopupPanel::terminateWorld() const {
    if (GameManager* gm = manager()) gm->TheWorld().TerminateWorld();
}

void UIGameResultPopupPanel::goToMainMenu() const {
    if (ports_->GoToMainMenu)
        ports_->GoToMainMenu();
    else
        engine::Log::info(gameObject().name() + ": the way to the main menu is not wired");
}

void UIGameResultPopupPanel::log(std::string_view key, std::string_view value) const {
    if (ports_->LogInGameFlowEvent) ports_->LogInGameFlowEvent(std::string(key), std::string(value));
}

// Starts play within the call itself, for callers that have already closed the panel and ended the
// world; playNextFrame puts the same call off.
void UIGameResultPopupPanel::playNow(GameModeType mode, std::int32_t stageIndex, bool needCheckAds, bool forceAd) const {
    if (ports_->PlayGame)
        ports_->PlayGame(mode, stageIndex, needCheckAds, forceAd);
    else
        engine::Log::info(gameObject().name() + ": the way into play is not wired");
}

void UIGameResultPopupPanel::playNextFrame(GameModeType mode, std::int32_t stageIndex, bool needCheckAds, bool forceAd) {
    // The pop-up is hidden by then; the call belongs to the application.
    std::shared_ptr<const PlayScreenPorts> ports = ports_;
    // Everything is captured by value and nothing refers to the panel.
    engine::Engine::get().delayCall(0.0f, [ports, mode, stageIndex, needCheckAds, forceAd] {
        if (ports->PlayGame) ports->PlayGame(mode, stageIndex, needCheckAds, forceAd);
    });
}

}  // namespace Trelix6
