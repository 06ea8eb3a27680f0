#pragma once

#include <string>

namespace Net::Orvane::Halcyx {

// One sound effect the manager loads at creation: its id and the sound's resource path.
struct SoundEffectEntry {
    int id = 0;
    std::string path;
};

}  // namespace Net::Orvane::Halcyx
