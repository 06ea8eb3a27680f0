#pragma once

#include <string>

namespace Net::Orvane::Halcyx {

// One sound effect the manager loads at creation: its id and the sound's resource path.
struct SoundEffectEntry {
    // Effect ids index a table; a larger one in a built file is a fault of that file.
    static constexpr int kMaxId = 1023;

    int id = 0;
    std::string path;
};

}  // namespace Net::Orvane::Halcyx
