/*
 * Reads a track of timed keys from JSON and samples it by linear interpolation. fromJson rejects
 * falling key times, and sample relies on that order when it scans for the surrounding pair.
 * Single-value tracks keep their value in x.
 */
#include "engine/anim/KeyframeTrack.h"

#include <stdexcept>
#include <string>

namespace engine {

KeyframeTrack::KeyframeTrack(std::vector<Key> keys) : keys_(std::move(keys)) {}

KeyframeTrack KeyframeTrack::fromJson(const nlohmann::json& keys, bool vector, bool uniformScale,
                                      float missingZ) {
    if (!keys.is_array()) throw std::runtime_error("track must be an array of keys");
    std::vector<Key> out;
    for (const auto& k : keys) {
        // A key that is not an array of numbers counts as length 0, which no shape accepts, so
        // wrong types and wrong lengths fail together.
        bool numbers = k.is_array() && !k.empty();
        for (std::size_t i = 0; numbers && i < k.size(); ++i) numbers = k[i].is_number();
        std::size_t n = numbers ? k.size() : 0;
        bool shapeOk = vector ? (n == 3 || n == 4 || (uniformScale && n == 2)) : n == 2;
        if (!shapeOk)
            throw std::runtime_error(vector ? "key must be [t, x, y] or [t, x, y, z]" : "key must be [t, v]");
        Key key;
        key.time = k[0].get<float>();
        if (!vector) {
            key.value = {k[1].get<float>(), 0.0f, 0.0f};
        } else if (n == 2) {
            float s = k[1].get<float>();
            key.value = {s, s, s};
        } else {
            key.value = {k[1].get<float>(), k[2].get<float>(), n == 4 ? k[3].get<float>() : missingZ};
        }
        // Equal times are allowed and make a step: with keys [0, 0], [1, 0], [1, 5] the value is 0
        // at time 1 and 5 just after.
        if (!out.empty() && key.time < out.back().time)
            throw std::runtime_error("key times must rise (" + std::to_string(key.time) + " after " +
                                     std::to_string(out.back().time) + ")");
        out.push_back(key);
    }
    return KeyframeTrack(std::move(out));
}

Vector3 KeyframeTrack::sample(float time) const {
    if (keys_.empty()) return {};
    if (time <= keys_.front().time) return keys_.front().value;
    for (std::size_t i = 1; i < keys_.size(); ++i) {
        const Key& b = keys_[i];
        if (time > b.time) continue;
        const Key& a = keys_[i - 1];
        float span = b.time - a.time;
        // With keys [0, 0] and [2, 10], time 0.5 gives t = 0.25 and a value of 2.5. Times outside
        // the keys hold the first or last value.
        float t = span > 0.0f ? (time - a.time) / span : 1.0f;
        return Vector3::lerpUnclamped(a.value, b.value, t);
    }
    return keys_.back().value;
}

}  // namespace engine
