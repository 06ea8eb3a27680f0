/*
 * Answers the controller's and the world's screen requests by storing them, with nothing drawn.
 * Small requests only overwrite a field or raise a counter, while openings, turn starts,
 * last-chance offers and endings also add a name to Calls. A driver can poll the fields or set the
 * hooks, which run inside the call that triggers them.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "play/controller/IGameScreens.h"
#include "play/world/IGameHud.h"

namespace Trelix6 {

// The play screens without a window: the heads-up panel's two faces (what the world and
// the controller ask of it) recorded for tools and tests. Callbacks let a driver answer the
// turn start, the last-chance offer and the result.
class HeadlessGameScreens : public IGameScreens, public IGameHud {
public:
    // The values index the name table in finish, so a new or moved entry needs the same change
    // there.
    enum class Result { None, Success, Failure, InfinityResult, RescueSuccess, RescueFailure, MainMenu };

    // IGameScreens
    void OpenGameMainPanel() override;
    void OnShootingBall() override { ++ShotCount; }
    void OnAllBallReady(std::int32_t turnCount) override;
    void EnableBallController() override { BallControllerEnabled = true; }
    void SetGatherInteractable(bool interactable) override { GatherInteractable = interactable; }
    void ShowSelectedBallSprite(const std::string& spritePath) override { BallSprite = spritePath; }
    void SetInfinityModeButtonInteractable(bool interactable) override { InfinityButtonInteractable = interactable; }
    void OpenLastChance() override;
    void OpenResultSuccess(std::int32_t clearRank, std::int32_t getRankMedalCount) override;
    void OpenResultFailure() override { finish(Result::Failure); }
    void OpenInfinityResult() override { finish(Result::InfinityResult); }
    void OpenRescueResultSuccess() override { finish(Result::RescueSuccess); }
    void OpenRescueResultFailure() override { finish(Result::RescueFailure); }
    void ReturnToMainMenu(std::string_view reason) override;

    // IGameHud
    void UpdateMascotPos(float x) override { MascotX = x; }
    void SetBallCountText(const std::string& text) override { BallCountText = text; }
    void PopBallCountLabel() override {}
    // The argument means stop, so it is stored inverted: false sets SpeedUpShown to true.
    void DoGameSpeedAutoUp(bool stop) override { SpeedUpShown = !stop; }
    void OnReturnBallFirstTouch() override {}
    void UpdateScore() override { ++ScoreUpdates; }
    // The unnamed flag is dropped; only the latest animation name is kept.
    void PlayMascot(std::string_view animation, bool) override { MascotAnimation = std::string(animation); }
    // Without popups, this and the gift box query answer false, so a caller that waits for them to
    // close goes straight on.
    bool IsPausePopupShown() const override { return false; }
    bool IsWarningGiftBoxRunning() const override { return false; }
    void ShowWarningGiftBox() override { ++GiftBoxOffers; }
    void SetWarningOverlay(bool shown) override { WarningShown = shown; }

    // Driver hooks.
    std::function<void(std::int32_t turnCount)> OnTurnReady;
    // Left empty, the offer is only counted and nobody answers it.
    std::function<void()> OnLastChanceOffered;
    // Runs after LastResult and Calls are updated, for a return to the main menu as well as for
    // results.
    std::function<void(Result)> OnResult;

    // What was shown.
    int HudOpenCount = 0;
    int ShotCount = 0;
    int TurnReadyCount = 0;
    // Stays -1 until the first turn is announced, and opening the main panel does not reset it.
    std::int32_t LastTurnCount = -1;
    int LastChanceOffers = 0;
    Result LastResult = Result::None;
    // Written only by a Normal success, as is RankMedalCount, so read both only when LastResult is
    // Success.
    std::int32_t ClearRank = 0;
    std::int32_t RankMedalCount = 0;
    std::string MenuReason;
    bool BallControllerEnabled = false;
    bool GatherInteractable = true;
    bool InfinityButtonInteractable = true;
    bool WarningShown = false;
    bool SpeedUpShown = false;
    int ScoreUpdates = 0;
    int GiftBoxOffers = 0;
    float MascotX = 0.0f;
    std::string BallSprite;
    std::string BallCountText;
    std::string MascotAnimation;
    // Calls in order, by name ("OpenGameMainPanel", "OnAllBallReady", ...).
    std::vector<std::string> Calls;

private:
    // The shared last step of every ending: it stores the result, logs its name and calls
    // OnResult.
    void finish(Result result);
};

}  // namespace Trelix6
