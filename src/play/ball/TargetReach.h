#pragma once

#include <cmath>
#include <limits>

#include "engine/base/BranchFree.h"
#include "engine/base/Mathf.h"
#include "engine/base/Vector2.h"

namespace Trelix6 {

// Whether Mathf::approximately(v, 0) holds, without its scaled tolerance: against zero the
// test comes down to |v| below eight times Epsilon (the scaled part never exceeds |v|).
inline bool IsApproximatelyZero(float v) { return std::fabs(v) < engine::Mathf::Epsilon * 8.0f; }

// The same test as ReachedTarget, worked out on the unit legs every time.
bool ReachedTargetByUnitLegs(engine::Vector2 current, engine::Vector2 next, engine::Vector2 target);

// Whether a step from `current` to `next` has reached `target`: the unit legs from before and
// after the step to the target are a right angle or more apart (a leg too short to have a
// direction counts as reached).
inline bool ReachedTarget(engine::Vector2 current, engine::Vector2 next, engine::Vector2 target) {
    const engine::Vector2 ahead = target - next;
    const engine::Vector2 before = target - current;
    // Most steps leave the target plainly ahead, and most of the others plainly behind: both
    // legs are well longer than the cut-off of normalized() and more than 6 degrees off a
    // right angle, so the test on the unit legs cannot come out otherwise, and its roots and
    // divisions are spared.
    const float dot = engine::Vector2::dot(ahead, before);
    const float aa = ahead.sqrMagnitude();
    const float bb = before.sqrMagnitude();
    // `least` is the shorter leg's square where neither is NaN. Where one is, the product
    // below is NaN and `plain` false, as both-legs-long-enough would make it; and `onTarget`
    // is false too: std::min(bb, aa) is bb then, NaN itself or else beside a NaN sum.
    const float least = engine::lesserOf(bb, aa);
    const bool plain = (least > 1e-9f) & (dot * dot > 0.01f * aa * bb);
    // A step that starts or ends on the target exactly (most steps after a contact start on
    // the next one): that leg has no direction, and the other leg, finite, has a unit (or
    // none) whose product with nothing is zero. (A sum of squares is +0 or more, or NaN: one
    // leg is 0 and the other finite when the lesser is 0 or less and the sum is finite.)
    constexpr float kMax = std::numeric_limits<float>::max();
    const bool onTarget = (least <= 0.0f) & (aa + bb <= kMax);
    // The two cases cannot both hold. Either answers at once; the step then takes one branch
    // on that answer, and the test on the unit legs is left for what neither decides.
    if (engine::keptWhole(plain | onTarget)) [[likely]]
        return onTarget | (dot < 0.0f);
    return ReachedTargetByUnitLegs(current, next, target);
}

}  // namespace Trelix6
