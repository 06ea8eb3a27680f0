#pragma once

#include "engine/Behaviour.h"

namespace Net::Orvane::Halcyx {

// Target of animation events that play an effect.
class SoundEventController : public engine::Behaviour {
public:
    // Plays effect `sndID` when this component is enabled.
    void OnEventSFX(int sndID);
};

}  // namespace Net::Orvane::Halcyx
