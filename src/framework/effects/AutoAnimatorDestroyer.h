#pragma once

#include <functional>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {
class Animator;
}

namespace Net::Orvane::Halcyx {

// Ends an effect once its animator leaves (and is not heading to) the watched state: the
// object goes back to its pool through DestroyAction, or is destroyed when none is set.
class AutoAnimatorDestroyer : public engine::Behaviour {
public:
    std::function<void(AutoAnimatorDestroyer*)> DestroyAction;
    int FullNameStringHash = 0;
    engine::WeakRef<engine::Animator> TheAnimator;

    void onCreate() override;
    // Each showing: one frame's wait, then a check every frame.
    void onEnable() override;

private:
    engine::Routine etorWatch();
    void HandBack();
};

}  // namespace Net::Orvane::Halcyx
