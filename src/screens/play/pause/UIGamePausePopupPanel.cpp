/*
 * Freezes play by setting the global time scale to 0 in Open and gives the earlier scale back in
 * Close or onDisable, with isOpen_ telling whether there is one to give back. Resume just closes;
 * retry and the way home end the world and finish in leavePlay, which leaves the scale at 1. Home
 * first asks through the separate question pop-up. Both exits hand over to the rest of the game
 * through the callbacks in ports_, which are tested before use.
 */
#include "screens/play/pause/UIGamePausePopupPanel.h"

#include <string>

#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "play/controller/GameManager.h"
#include "framework/helpers/ScreenFields.h"
#include "screens/play/pause/UIGameTemplatePopupPanel.h"

namespace Trelix6 {

engine::GameObject* UIGamePausePopupPanel::field(std::string_view name) const {
    return ScreenFields::Find(gameObject(), name);
}

void UIGamePausePopupPanel::setShown(std::string_view name, bool on) const {
    if (engine::GameObject* go = field(name)) go->setActive(on);
}

// Looked up through the Field port rather than below this object; null when the port is unset, the
// object is missing or it lacks the component.
UIGameTemplatePopupPanel* UIGamePausePopupPanel::confirm() const {
    engine::GameObject* go = ports_->Field ? ports_->Field("TheUIGameTemplatePopupPanel") : nullptr;
    return go ? go->getComponent<UIGameTemplatePopupPanel>() : nullptr;
}

void UIGamePausePopupPanel::OnCreate() {
    UIPopupPanel::OnCreate();
    const auto wire = [this](std::string_view name, std::function<void()> action) {
        ScreenFields::OnClick(ScreenFields::Require(gameObject(), name), std::move(action));
    };
    wire("GotoMainBtn", [this] { OnClickGotoMainBtn(); });
    wire("RetryBtn", [this] { OnClickRetryBtn(); });
    wire("ResumeBtn", [this] { OnClickResumeBtn(); });
    if (auto* toggle = ScreenFields::Component<engine::Toggle>(gameObject(), "SFXToggle")) {
        // Old listeners go first, so running OnCreate again leaves one listener, not two.
        toggle->onValueChanged().removeAllListeners();
        toggle->onValueChanged().addListener([this](bool isOn) { OnValueChangedSFXToggle(isOn); });
    }
}

void UIGamePausePopupPanel::Open() {
    UIPopupPanel::Open();
    GameManager* gm = GameManager::Instance();
    const GameModeType mode = gm ? gm->TheWorld().LastGameModeType() : GameModeType::Normal;
    const bool staged = mode != GameModeType::Infinity;
    setShown("StageStaticText", staged);
    setShown("StageText", staged);
    // Normal has a zero-based index, so index 0 shows as 1; Rescue shows the level number its data
    // carries. Without a manager the label keeps its text.
    if (staged && gm)
        if (auto* text = ScreenFields::Component<engine::Text>(gameObject(), "StageText"))
            text->setText(std::to_string(mode == GameModeType::Rescue ? gm->TheWorld().TheStageRescueData().LevelInt
                                                                      : gm->StageIndex() + 1));
    const bool sfx = UserData::HasInstance() ? UserData::Instance().IsSFX() : true;
    if (auto* toggle = ScreenFields::Component<engine::Toggle>(gameObject(), "SFXToggle"))
        toggle->setIsOnWithoutNotify(sfx);
    // The listener's work runs also when the switch already stood so.
    OnValueChangedSFXToggle(sfx);
    // Opened again while open: the scale to restore is still the one from before.
    if (!isOpen_) _storedTimeScale = engine::Time::timeScale();
    isOpen_ = true;
    engine::Time::setTimeScale(0.0f);
}

bool UIGamePausePopupPanel::Close() {
    // Closed already: the stored time scale belongs to that opening.
    if (!isOpen_) return true;
    // Cleared before the base close, so that if closing disables the object, onDisable finds
    // nothing left to restore.
    isOpen_ = false;
    UIPopupPanel::Close();
    engine::Time::setTimeScale(_storedTimeScale);
    return true;
}

void UIGamePausePopupPanel::OnValueChangedSFXToggle(bool isOn) {
    // The setting is written only on a change, but the icons are set regardless, which lets Open
    // call this to bring them in line.
    if (UserData::HasInstance() && UserData::Instance().IsSFX() != isOn) UserData::Instance().SetIsSFX(isOn);
    setShown(ScreenFields::Indexed("SFXIconOnOff", 0), isOn);
    setShown(ScreenFields::Indexed("SFXIconOnOff", 1), !isOn);
}

void UIGamePausePopupPanel::leavePlay() {
    Close();
    // Set after Close, which may have put back a stored scale of, say, 2; the other order would
    // carry that 2 out of this game. It also applies when Close returns early.
    engine::Time::setTimeScale(1.0f);
}

void UIGamePausePopupPanel::OnClickGotoMainBtn() {
    UIGameTemplatePopupPanel* question = confirm();
    if (!question) {
        engine::Log::error("UIGamePausePopupPanel: no confirmation pop-up in this scene");
        return;
    }
    question->gameObject().setActive(true);
    // The answer may come when this pop-up is gone, so it is held weakly while ports_ is shared:
    // the way home still works without it.
    engine::WeakRef<UIGamePausePopupPanel> self(this);
    question->Open(
        "PAUSE_02", "EXIT_03",
        [self, ports = ports_] {
            if (ports->LogInGameFlowEvent) ports->LogInGameFlowEvent("Pause", "Main");
            if (GameManager* gm = GameManager::Instance()) gm->TheWorld().TerminateWorld();
            if (ports->GoToMainMenu) ports->GoToMainMenu();
            if (UIGamePausePopupPanel* pause = self.get()) pause->leavePlay();
        },
        "COMMON_01", "COMMON_02");
}

void UIGamePausePopupPanel::OnClickRetryBtn() {
    if (ports_->LogInGameFlowEvent) ports_->LogInGameFlowEvent("Pause", "Retry");
    // The mode is read before TerminateWorld and captured by value, so ending the world cannot
    // change which kind of game is retried.
    GameManager* gm = GameManager::Instance();
    const GameModeType mode = gm ? gm->TheWorld().LastGameModeType() : GameModeType::Normal;
    // Normal retries the stage shown at the click; Rescue reads its level as the message goes.
    const std::int32_t stage = gm ? gm->StageIndex() : 0;
    if (gm) gm->TheWorld().TerminateWorld();
    std::shared_ptr<const PlayScreenPorts> ports = ports_;
    // The start is put off until leavePlay has closed this pop-up and set the scale to 1. It
    // captures copies, not this, so it needs nothing from the pop-up. Infinity has no stage to
    // choose and keeps index 0.
    engine::Engine::get().delayCall(0.0f, [ports, mode, stage] {
        if (!ports->PlayGame) return;
        std::int32_t index = 0;
        switch (mode) {
            case GameModeType::Normal:
                index = stage;
                break;
            case GameModeType::Rescue:
                if (GameManager* manager = GameManager::Instance())
                    index = manager->TheWorld().TheStageRescueData().DataIndex;
                break;
            case GameModeType::Infinity:
                break;
        }
        ports->PlayGame(mode, index, true, false);
    });
    leavePlay();
}

void UIGamePausePopupPanel::onDisable() {
    if (!isOpen_) return;
    isOpen_ = false;
    PopupClose();
    engine::Time::setTimeScale(_storedTimeScale);
}

}  // namespace Trelix6
