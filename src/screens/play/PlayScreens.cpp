/*
 * Passes game events on to the screens of play. Board matters go straight to the BoardHud; the
 * rest go to panels looked up by name through the ports on each call, and a missing panel makes
 * the call a no-op apart from logging. OpenGameMainPanel clears lastResult_ for a new game, and
 * the result openers set it through showResult before they open their panel.
 */
#include "screens/play/PlayScreens.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "play/controller/GameManager.h"
#include "screens/play/IPlayPopups.h"
#include "screens/play/board/BoardHud.h"
#include "screens/play/hud/UIGameMainPanel.h"
#include "screens/play/result/UIGameInfinityResultPanel.h"
#include "screens/play/result/UIGameResultFailurePanel.h"
#include "screens/play/result/UIGameResultSuccessPanel.h"
#include "screens/play/rescue/UIGameRescueResultFailurePanel.h"
#include "screens/play/rescue/UIGameRescueResultSuccessPanel.h"

namespace Trelix6 {

PlayScreens::PlayScreens(BoardHud& board, std::shared_ptr<const PlayScreenPorts> ports)
    : board_(board), ports_(std::move(ports)) {}

// Null has three causes that callers do not tell apart: no ports, an empty Field, or a scene
// without the object. Field is tested because calling an empty std::function throws.
engine::GameObject* PlayScreens::field(std::string_view name) const {
    return ports_ && ports_->Field ? ports_->Field(name) : nullptr;
}

// Looked up afresh on each call instead of being kept, so no stored pointer can outlive the
// scene's panel.
UIGameMainPanel* PlayScreens::MainPanel() const {
    engine::GameObject* go = field("TheUIGameMainPanel");
    return go ? go->getComponent<UIGameMainPanel>() : nullptr;
}

void PlayScreens::OpenGameMainPanel() {
    lastResult_ = Result::None;
    // The board opens before the panel look-up, so a scene without the panel still gets its board.
    board_.OpenGameMainPanel();
    engine::GameObject* go = field("TheUIGameMainPanel");
    if (!go) return;
    go->setActive(true);
    if (UIGameMainPanel* panel = go->getComponent<UIGameMainPanel>()) panel->Open();
}

void PlayScreens::OnShootingBall() {
    if (UIGameMainPanel* p = MainPanel()) p->OnShootingBall();
}

void PlayScreens::OnAllBallReady(std::int32_t turnCount) {
    board_.OnAllBallReady(turnCount);
    if (UIGameMainPanel* p = MainPanel()) p->OnAllBallReady(turnCount);
}

void PlayScreens::EnableBallController() {
    if (UIGameMainPanel* p = MainPanel()) p->EnableBallController();
}

bool PlayScreens::IsWarningGiftBoxRunning() const {
    UIGameMainPanel* p = MainPanel();
    return p && p->IsWarningGiftBoxRunning();
}

void PlayScreens::ShowWarningGiftBox() {
    if (UIGameMainPanel* p = MainPanel()) p->ShowWarningGiftBox();
}

void PlayScreens::SetGatherInteractable(bool interactable) {
    if (UIGameMainPanel* p = MainPanel()) p->SetGatherInteractable(interactable);
}

void PlayScreens::ShowSelectedBallSprite(const std::string& spritePath) { board_.ShowSelectedBallSprite(spritePath); }

void PlayScreens::OpenLastChance() {
    // The answer can come long after this call, when the manager may be gone; the weak reference
    // makes it do nothing then.
    engine::WeakRef<GameManager> gm(manager_);
    auto answer = [gm](bool use) {
        if (GameManager* m = gm.get()) m->OnLastChance(use);
    };
    // Without pop-ups the offer counts as declined at once: OnLastChance(false) runs inside this
    // call, so the manager is not left waiting for an answer.
    if (ports_ && ports_->Popups)
        ports_->Popups->OpenLastChance(std::move(answer));
    else
        answer(false);
}

template <class T>
T* PlayScreens::showResult(const char* name, Result result) {
    // Recorded before the look-up, so lastResult_ is set even when the panel is missing. The panel
    // comes back active but not opened, because the success panels and the others take different
    // arguments; each caller has to call Open itself.
    lastResult_ = result;
    engine::GameObject* go = field(name);
    T* panel = go ? go->getComponent<T>() : nullptr;
    if (!panel) {
        engine::Log::error(std::string("play screens: no ") + name + " in this scene");
        return nullptr;
    }
    go->setActive(true);
    return panel;
}

void PlayScreens::OpenResultSuccess(std::int32_t clearRank, std::int32_t getRankMedalCount) {
    // Stored apart from showResult, so the rank is kept even if the success panel is missing, and
    // the other results leave it as it was.
    clearRank_ = clearRank;
    engine::Log::info("play screens: stage clear with " + std::to_string(clearRank) + " stars");
    if (auto* p = showResult<UIGameResultSuccessPanel>("TheUIGameResultSuccessPanel", Result::Success))
        p->Open(clearRank, getRankMedalCount);
}

void PlayScreens::OpenResultFailure() {
    engine::Log::info("play screens: stage failed");
    if (auto* p = showResult<UIGameResultFailurePanel>("TheUIGameResultFailurePanel", Result::Failure)) p->Open();
}

void PlayScreens::OpenInfinityResult() {
    engine::Log::info("play screens: Infinity over");
    if (auto* p = showResult<UIGameInfinityResultPanel>("TheUIGameInfinityResultPanel", Result::InfinityResult))
        p->Open();
}

void PlayScreens::OpenRescueResultSuccess() {
    engine::Log::info("play screens: rescue level won");
    if (auto* p = showResult<UIGameRescueResultSuccessPanel>("TheUIGameRescueResultSuccessPanel", Result::RescueSuccess))
        p->Open();
}

void PlayScreens::OpenRescueResultFailure() {
    engine::Log::info("play screens: rescue level lost");
    if (auto* p = showResult<UIGameRescueResultFailurePanel>("TheUIGameRescueResultFailurePanel", Result::RescueFailure))
        p->Open();
}

// The reason goes to the log only; the port is called without it.
void PlayScreens::ReturnToMainMenu(std::string_view reason) {
    engine::Log::info("play screens: back to the main menu: " + std::string(reason));
    if (ports_ && ports_->GoToMainMenu) ports_->GoToMainMenu();
}

void PlayScreens::UpdateMascotPos(float x) {
    if (UIGameMainPanel* p = MainPanel()) p->UpdateMascotPos(x);
}

void PlayScreens::SetBallCountText(const std::string& text) { board_.SetBallCountText(text); }

void PlayScreens::DoGameSpeedAutoUp(bool stop) {
    if (UIGameMainPanel* p = MainPanel()) p->DoGameSpeedAutoUp(stop);
}

void PlayScreens::OnReturnBallFirstTouch() { board_.OnReturnBallFirstTouch(); }

void PlayScreens::UpdateScore() {
    if (UIGameMainPanel* p = MainPanel()) p->UpdateScore();
}

void PlayScreens::PlayMascot(std::string_view animation, bool loop) {
    if (UIGameMainPanel* p = MainPanel()) p->PlayMascot(animation, loop);
}

// Having no ports or no pop-ups counts as not paused.
bool PlayScreens::IsPausePopupShown() const { return ports_ && ports_->Popups && ports_->Popups->IsPauseShown(); }

void PlayScreens::SetWarningOverlay(bool shown) { board_.SetWarningOverlay(shown); }

}  // namespace Trelix6
