#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "play/controller/IGameScreens.h"
#include "play/world/IGameHud.h"
#include "screens/play/PlayScreenPorts.h"

namespace Trelix6 {

class BoardHud;
class GameManager;
class UIGameMainPanel;

// What the play controller and the world tell the play screens, sent where it shows: the
// board's own labels (the ball count at the launcher, the bottom-row warning), the
// heads-up panel, the result panels and the pop-ups other screens own.
class PlayScreens : public IGameScreens, public IGameHud {
public:
    enum class Result { None, Success, Failure, InfinityResult, RescueSuccess, RescueFailure };

    PlayScreens(BoardHud& board, std::shared_ptr<const PlayScreenPorts> ports);
    void Bind(GameManager* manager) { manager_ = manager; }

    // The last result opened since the last stage start (tests and tools).
    Result LastResult() const { return lastResult_; }
    std::int32_t LastClearRank() const { return clearRank_; }
    UIGameMainPanel* MainPanel() const;

    // IGameScreens
    void OpenGameMainPanel() override;
    void OnShootingBall() override;
    void OnAllBallReady(std::int32_t turnCount) override;
    void EnableBallController() override;
    void SetGatherInteractable(bool interactable) override;
    void ShowSelectedBallSprite(const std::string& spritePath) override;
    // The main menu's button follows the Infinity preload through its own screen.
    void SetInfinityModeButtonInteractable(bool) override {}
    void OpenLastChance() override;
    void OpenResultSuccess(std::int32_t clearRank, std::int32_t getRankMedalCount) override;
    void OpenResultFailure() override;
    void OpenInfinityResult() override;
    void OpenRescueResultSuccess() override;
    void OpenRescueResultFailure() override;
    void ReturnToMainMenu(std::string_view reason) override;

    // IGameHud
    void UpdateMascotPos(float x) override;
    void SetBallCountText(const std::string& text) override;
    void PopBallCountLabel() override {}
    void DoGameSpeedAutoUp(bool stop) override;
    void OnReturnBallFirstTouch() override;
    void UpdateScore() override;
    void PlayMascot(std::string_view animation, bool loop) override;
    bool IsPausePopupShown() const override;
    bool IsWarningGiftBoxRunning() const override;
    void ShowWarningGiftBox() override;
    void SetWarningOverlay(bool shown) override;

private:
    engine::GameObject* field(std::string_view name) const;
    // Shows a result pop-up's object; its component, or null (logged) when the scene lacks it.
    template <class T>
    T* showResult(const char* field, Result result);

    BoardHud& board_;
    std::shared_ptr<const PlayScreenPorts> ports_;
    GameManager* manager_ = nullptr;
    Result lastResult_ = Result::None;
    std::int32_t clearRank_ = 0;
};

}  // namespace Trelix6
