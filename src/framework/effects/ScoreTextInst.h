#pragma once

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {
class Text;
}

namespace Net::Orvane::Halcyx {

class AutoAnimatorDestroyer;

// The floating score of a broken brick. Its text is hidden when shown and appears one frame
// after Init; its destroyer hands it back to the pool when the watched animation ends.
class ScoreTextInst : public engine::Behaviour {
public:
    engine::WeakRef<engine::Text> TheText;
    engine::WeakRef<AutoAnimatorDestroyer> TheAutoAnimatorDestroyer;

    // "+{0}" with needPlus, else "{0}".
    void Init(int value, bool needPlus);

    void onEnable() override;
};

}  // namespace Net::Orvane::Halcyx
