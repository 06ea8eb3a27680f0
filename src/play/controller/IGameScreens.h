#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Trelix6 {

// What the play controller asks of the play screens: the heads-up panel, its aim slider,
// the last-chance pop-up, the result panels and the main menu's Infinity button. The
// screens implement it; tools and tests use a headless one.
class IGameScreens {
public:
    virtual ~IGameScreens() = default;

    // Shows and opens the heads-up panel (every stage start).
    virtual void OpenGameMainPanel() = 0;
    virtual void OnShootingBall() = 0;
    virtual void OnAllBallReady(std::int32_t turnCount) = 0;
    // The aim slider and its touch catcher take input again (every turn start).
    virtual void EnableBallController() = 0;
    // The gather and undo row during a volley.
    virtual void SetGatherInteractable(bool interactable) = 0;
    // The selected ball's sprite on the launcher marker and on the aim's ghost ball.
    virtual void ShowSelectedBallSprite(const std::string& spritePath) = 0;
    virtual void SetInfinityModeButtonInteractable(bool interactable) = 0;

    // Shows and opens the last-chance pop-up; its answer comes back through
    // GameManager::OnLastChance.
    virtual void OpenLastChance() = 0;
    virtual void OpenResultSuccess(std::int32_t clearRank, std::int32_t getRankMedalCount) = 0;
    virtual void OpenResultFailure() = 0;
    virtual void OpenInfinityResult() = 0;
    virtual void OpenRescueResultSuccess() = 0;
    virtual void OpenRescueResultFailure() = 0;

    // A stage could not be started (its map or row is missing or unusable): leave play for
    // the main menu.
    virtual void ReturnToMainMenu(std::string_view reason) = 0;
};

}  // namespace Trelix6
