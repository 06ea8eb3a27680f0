/*
 * Shared groundwork for the rescue result panels: finding widgets by name, wiring buttons, filling
 * labels and leaving play. OnCreate sets up what needs doing once, the reward text and the two
 * reward buttons; the smaller helpers are left for a derived panel to call in its own Open and
 * Close. Missing widgets, managers or ports are mostly passed over, so a scene lacking one still
 * shows the rest.
 */
#include "screens/play/rescue/UIGameRescueResultPopupPanel.h"

#include "data/manager/DataManager.h"
#include "data/save/UnifiedInventoryCurrencyType.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizeTMText.h"
#include "play/controller/GameManager.h"
#include "screens/menu/UIMainMenuPanel.h"
#include "screens/play/IPlayPopups.h"
#include "framework/helpers/ScreenFields.h"
#include "screens/play/result/UIGameResultFailurePanel.h"
#include "screens/play/result/UIGameResultPopupPanel.h"

namespace Trelix6 {

GameManager* UIGameRescueResultPopupPanel::manager() const {
    return GameManager::Instance();
}

engine::GameObject* UIGameRescueResultPopupPanel::field(std::string_view name) const {
    return ScreenFields::Find(gameObject(), name);
}

// A missing object gives the world origin, so the caller still gets a usable position.
engine::Vector3 UIGameRescueResultPopupPanel::WorldOf(std::string_view name) const {
    engine::GameObject* go = field(name);
    return go ? go->transform().position() : engine::Vector3{};
}

// Points into the world's own data, not a copy: read what is needed before ending the world, and
// do not keep the pointer.
const StageRescueData* UIGameRescueResultPopupPanel::RescueData() const {
    GameManager* gm = manager();
    return gm ? &gm->TheWorld().TheStageRescueData() : nullptr;
}

std::int32_t UIGameRescueResultPopupPanel::LevelInt() const {
    const StageRescueData* data = RescueData();
    return data ? data->LevelInt : 0;
}

void UIGameRescueResultPopupPanel::wire(std::string_view name, std::function<void()> action) {
    auto* button = widget<engine::Button>(name);
    if (!button) {
        engine::Log::error(gameObject().path() + ": no button " + std::string(name));
        return;
    }
    // The button ends up with just this action: wiring the same name again, as a derived panel may
    // do after the base OnCreate, replaces the earlier one.
    button->onClick().removeAllListeners();
    button->onClick().addListener(std::move(action));
}

void UIGameRescueResultPopupPanel::OnCreate() {
    UIPopupPanel::OnCreate();
    if (auto* t = widget<engine::Text>("AdFreeGoldRewardText"))
        t->setText("+" + std::to_string(UIGameResultPopupPanel::FreeGoldAmount()));
    engine::WeakRef<UIGameRescueResultPopupPanel> self(this);
    wire("ADGoldBtn", [self] {
        if (auto* p = self.get()) p->onClickADGoldBtn();
    });
    // Captures the ports instead of the panel, so it needs no weak reference. The main menu
    // handles the click if it exists; otherwise the pop-up port does.
    wire("ParadeRewardBtn", [ports = ports_] {
        if (UIMainMenuPanel* menu = UIMainMenuPanel::Instance())
            menu->OnClickParadeRewardBtn();
        else if (ports->Popups)
            ports->Popups->OpenParadeReward();
    });
}

// The main menu's free-gold offer, flying to this panel's gold label, which is written
// again in the next frame.
void UIGameRescueResultPopupPanel::onClickADGoldBtn() {
    // Without a main menu no offer is made, and the delayed call merely writes the unchanged gold
    // again.
    if (UIMainMenuPanel* menu = UIMainMenuPanel::Instance()) menu->OnClickADFreeGoldBtn(WorldOf("MyGoldQuantity"));
    engine::WeakRef<UIGameRescueResultPopupPanel> self(this);
    engine::Engine::get().delayCall(
        0.0f,
        [self] {
            if (auto* p = self.get()) p->writeGold();
        },
        life());
}

void UIGameRescueResultPopupPanel::setShown(std::string_view name, bool on) const {
    if (engine::GameObject* go = field(name)) go->setActive(on);
}

void UIGameRescueResultPopupPanel::setInteractable(bool on) const {
    auto* group = widget<engine::CanvasGroup>("TheCanvasGroup");
    // Falls back to the group on the panel's own object when there is no child of that name.
    if (!group) group = gameObject().getComponent<engine::CanvasGroup>();
    if (group) group->setInteractable(on);
}

void UIGameRescueResultPopupPanel::showButtons() const {
    // An unset port counts as no ad to show, so the button is hidden.
    setShown("ADGoldBtn", ports_->IsRewardedShowable && ports_->IsRewardedShowable());
    // Stays 0 without a user record, which shows the link as long as the parade has rows at all.
    std::int32_t day = 0;
    if (UserData::HasInstance())
        if (const auto& record = UserData::Instance().ThePackedUserData(); record && record->ThePackedServiceData)
            day = record->ThePackedServiceData->ParadeRewardDay;
    // Hidden once the day reaches the row count: with 7 rows, day 6 still shows it and day 7 does
    // not.
    setShown("ParadeRewardBtn", day < UIGameResultFailurePanel::ParadeRowCount());
}

void UIGameRescueResultPopupPanel::enableCurrencyCanvas() const {
    // The canvas is found through the port, as it is looked up by field and not below this panel.
    engine::GameObject* go = ports_->Field ? ports_->Field("CurrencyBtnCanvas") : nullptr;
    if (auto* canvas = go ? go->getComponent<engine::Canvas>() : nullptr) canvas->setEnabled(true);
}

void UIGameRescueResultPopupPanel::showLevelName() const {
    if (auto* label = widget<Net::Orvane::Localization::LocalizeTMText>("StageLocText"))
        label->ForceKeyChangeWithFormat("ETC_23", {static_cast<std::int64_t>(LevelInt())});
}

void UIGameRescueResultPopupPanel::watchAd(int adKey) {
    // The check is started only with both the port and the button present; adKey lets each panel
    // pass its own key.
    if (ports_->StartCheckAD)
        if (auto* button = widget<engine::Button>("ADGoldBtn")) ports_->StartCheckAD(*this, adKey, button);
}

void UIGameRescueResultPopupPanel::writeGold() const {
    const std::int64_t gold =
        UserData::HasInstance() ? UserData::Instance().GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold) : 0;
    // Reads the balance afresh at each call, so it must be called again after gold changes; the
    // label does not follow by itself.
    if (auto* t = widget<engine::Text>("MyGoldQuantity")) t->setText(std::to_string(gold));
}

void UIGameRescueResultPopupPanel::terminateWorld() const {
    if (GameManager* gm = manager()) gm->TheWorld().TerminateWorld();
}

void UIGameRescueResultPopupPanel::goToMainMenu() const {
    // With no port set the player stays where they are and only a log line tells of it.
    if (ports_->GoToMainMenu)
        ports_->GoToMainMenu();
    else
        engine::Log::info(gameObject().name() + ": the way to the main menu is not wired");
}

}  // namespace Trelix6
