#pragma once

#include "engine/Behaviour.h"
#include "engine/base/Event.h"

namespace Net::Orvane::Halcyx {

class UIPopup;

// The one dimmed layer behind the top open pop-up. It sits among the pop-ups (a sibling
// under the same parent, usually the scene's pop-up root), moves right below whichever of
// them is on top of the pop-up stack, fades in when the first opens and out when the last
// closes, in real time so that it also fades while the game is paused. It stays active
// (drawn at alpha 0 when no pop-up is open) and never takes touches: each pop-up's own
// full-screen root blocks what lies behind it.
class PopupBackdrop : public engine::Behaviour {
public:
    static constexpr float kFadeSeconds = 0.18f;

    // Its alpha when fully shown (the picture's own colour is multiplied by it).
    float Opacity = 1.0f;

    float Shown() const { return shown_; }

    void onCreate() override;
    void onDestroy() override;
    void update() override;

    // Places the layer below the top pop-up of its parent, or starts fading it out.
    void Follow();

private:
    UIPopup* TopSibling() const;
    void Apply();

    engine::EventToken opened_{}, closed_{};
    float shown_ = 0.0f;
    bool wanted_ = false;
};

}  // namespace Net::Orvane::Halcyx
