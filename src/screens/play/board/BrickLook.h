#pragma once

#include <string>

#include "data/tables/BlockData.h"
#include "engine/base/Color.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

namespace Trelix6 {

// How a brick kind is drawn on the board: the body's sprite style, size and tint (the tint
// of a colourised kind is replaced by its health colour in play), an optional small mark
// (bombs, anchors, rescue switches), the caption of an item and the size of its labels.
struct BrickLook {
    std::string BodyStyle = "brick";
    engine::Vector2 BodySize{0.6f, 0.6f};
    engine::Color BodyTint = engine::Color::white();

    bool HasMark = false;
    std::string MarkStyle = "circle";
    engine::Vector2 MarkSize{0.14f, 0.14f};
    engine::Vector3 MarkPosition{0.2f, 0.2f, 0.0f};
    engine::Color MarkTint{0.1f, 0.1f, 0.12f, 0.85f};

    std::string Caption;           // item kinds: what the item's text shows
    float LabelSize = 0.3f;        // line height of the hit points and caption, world units
    bool HasSpinArm = false;       // the rotator's second sprite

    static BrickLook Of(const BlockData& block);
};

}  // namespace Trelix6
