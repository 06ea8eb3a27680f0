#pragma once

#include <cmath>
#include <limits>

#include "engine/base/BranchFree.h"
#include "engine/base/LegProducts.h"
#include "engine/base/Mathf.h"
#include "engine/base/Vector2.h"

namespace Trelix6 {

// Whether Mathf::approximately(v, 0) holds, without its scaled tolerance: against zero the
// test comes down to |v| below eight times Epsilon (the scaled part never exceeds |v|).
inline bool IsApproximatelyZero(float v) { return std::fabs(v) < engine::Mathf::Epsilon * 8.0f; }

// The same test as ReachedTarget, worked out on the unit legs every time.
bool ReachedTargetByUnitLegs(engine::Vector2 current, engine::Vector2 next, engine::Vector2 target);

// What the quick tests of ReachedTarget tell of a step, where they tell it; Unsure where only
// the test on the unit legs can.
enum class QuickReach : unsigned char { No, Yes, Unsure };

inline QuickReach QuickReachedTarget(engine::Vector2 current, engine::Vector2 next, engine::Vector2 target) {
    constexpr float kMax = std::numeric_limits<float>::max();
    const engine::LegProducts legs = engine::legProducts(current, next, target);
    const float bb = legs.before2;
    const float aa = legs.ahead2;
    // Most steps after a contact start on the next one: that leg has no direction, and the
    // other leg, finite, has a unit (or none) whose product with nothing is zero. (A sum of
    // squares is +0 or more, or NaN, so `<= 0` is `== 0` here.) Tested first, it spares the
    // rest of the test for more than half the steps.
    if (bb <= 0.0f) return aa <= kMax ? QuickReach::Yes : QuickReach::Unsure;
    // Most other steps leave the target plainly ahead, or plainly behind: both legs well
    // longer than the cut-off of normalized() and more than 6 degrees off a right angle, so
    // the test on the unit legs cannot come out otherwise, and its roots and divisions are
    // spared. (The lesser of the two is aa's or bb's square length; where either is NaN, the
    // product is NaN and the quick answer is not taken, as with a test of each.)
    const float dot = legs.dot;
    if (engine::lesserOf(bb, aa) > 1e-9f && dot * dot > 0.01f * aa * bb) return dot < 0.0f ? QuickReach::Yes : QuickReach::No;
    if (aa <= 0.0f && bb <= kMax) return QuickReach::Yes;
    return QuickReach::Unsure;
}

// Whether a step from `current` to `next` has reached `target`: the unit legs from before and
// after the step to the target are a right angle or more apart (a leg too short to have a
// direction counts as reached).
inline bool ReachedTarget(engine::Vector2 current, engine::Vector2 next, engine::Vector2 target) {
    const QuickReach quick = QuickReachedTarget(current, next, target);
    if (quick != QuickReach::Unsure) return quick == QuickReach::Yes;
    return ReachedTargetByUnitLegs(current, next, target);
}

}  // namespace Trelix6
