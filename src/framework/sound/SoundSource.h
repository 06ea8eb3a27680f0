#pragma once

#include <string>

namespace Net::Orvane::Halcyx {

// The settings of one of the manager's sources: what plays on it and whether it is muted.
struct SoundSource {
    std::string clip;
    bool loop = false;
    bool mute = false;
    float volume = 1.0f;
};

}  // namespace Net::Orvane::Halcyx
