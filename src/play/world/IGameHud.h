#pragma once

#include <string>
#include <string_view>

namespace Trelix6 {

// What the world tells the heads-up panel during play.
class IGameHud {
public:
    virtual ~IGameHud() = default;
    virtual void UpdateMascotPos(float x) = 0;
    // The launcher's ball-count label ("x{0}").
    virtual void SetBallCountText(const std::string& text) = 0;
    // Trigger "Pop" on the ball-count label.
    virtual void PopBallCountLabel() = 0;
    virtual void DoGameSpeedAutoUp(bool stop) = 0;
    virtual void OnReturnBallFirstTouch() = 0;
    virtual void UpdateScore() = 0;
    // The mascot skeleton's animation on track 0.
    virtual void PlayMascot(std::string_view animation, bool loop) = 0;
    virtual bool IsPausePopupShown() const = 0;
    virtual bool IsWarningGiftBoxRunning() const = 0;
    virtual void ShowWarningGiftBox() = 0;
    virtual void SetWarningOverlay(bool shown) = 0;
};

}  // namespace Trelix6
