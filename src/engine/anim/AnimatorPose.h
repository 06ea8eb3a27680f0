#pragma once

#include "engine/base/Vector3.h"

namespace engine {

// What an animator's states do to the look of its object right now: multiply alpha and
// scale, add the offset to the drawn position. The object's transform is left alone.
struct AnimatorPose {
    float alpha = 1.0f;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    Vector3 offset{};

    // This pose applied on top of `outer` (an ancestor's pose).
    AnimatorPose within(const AnimatorPose& outer) const {
        return {alpha * outer.alpha,
                {scale.x * outer.scale.x, scale.y * outer.scale.y, scale.z * outer.scale.z},
                offset + outer.offset};
    }
    static AnimatorPose blend(const AnimatorPose& a, const AnimatorPose& b, float t) {
        return {a.alpha + (b.alpha - a.alpha) * t, Vector3::lerp(a.scale, b.scale, t),
                Vector3::lerp(a.offset, b.offset, t)};
    }
};

}  // namespace engine
