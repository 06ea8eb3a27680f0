/*
 * Picks a height and an angle evenly, then drops z: a height of 0.6 leaves a vector of length 0.8.
 */
#include "devtools/prototypes/PrototypeRandom.h"

#include <cmath>
#include <numbers>

#include "framework/randomize/Selector.h"

engine::Vector2 PrototypeRandom::OnUnitSphereXY() {
    using Net::Orvane::Randomize::Selector;
    const float z = Selector::RandomRange(-1.0f, 1.0f);
    const float angle = Selector::RandomRange(0.0f, 2.0f * std::numbers::pi_v<float>);
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle)};
}
