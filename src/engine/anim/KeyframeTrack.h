#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Vector3.h"

namespace engine {

// Keyframes of one animated property over a state's local time in seconds, sampled with
// linear interpolation and held at the ends. Scalar tracks (alpha) use x only.
class KeyframeTrack {
public:
    struct Key {
        float time = 0.0f;
        Vector3 value{};
    };

    KeyframeTrack() = default;
    explicit KeyframeTrack(std::vector<Key> keys);

    // [[t, v], ...] for scalars; [[t, x, y], ...] or [[t, x, y, z], ...] for vectors, where a
    // scale track also takes [t, s] for a uniform scale. Keys must rise in time. Throws
    // std::runtime_error on malformed data.
    static KeyframeTrack fromJson(const nlohmann::json& keys, bool vector, bool uniformScale,
                                  float missingZ);

    bool empty() const { return keys_.empty(); }
    const std::vector<Key>& keys() const { return keys_; }
    Vector3 sample(float time) const;

private:
    std::vector<Key> keys_;
};

}  // namespace engine
