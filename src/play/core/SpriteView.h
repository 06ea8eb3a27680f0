#pragma once

#include "engine/base/Color.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

namespace Trelix6 {

// What a sprite of a play object shows; the window backend's renderers draw from it.
struct SpriteView {
    bool Present = true;
    bool Enabled = true;
    engine::Color TheColor = engine::Color::white();
    engine::Vector3 LocalScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 LocalPosition{};
    float LocalRotation = 0.0f;  // degrees about z
    bool DrawSliced = false;
    engine::Vector2 Size{0.64f, 0.64f};
};

}  // namespace Trelix6
