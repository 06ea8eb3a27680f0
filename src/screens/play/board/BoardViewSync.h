#pragma once

#include "engine/base/Vector2.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "play/brick/BrickLabel.h"
#include "play/core/SpriteView.h"

namespace Trelix6 {

// Copies what play says a sprite or label shows onto the renderer that draws it. Each
// renderer sits on its own child object, so the local place, turn and scale go to that
// object's transform.
class BoardViewSync {
public:
    // A sliced view takes its own size less slicedInset (big bricks); any other one is
    // drawn at baseSize.
    static void Apply(const SpriteView& view, engine::SpriteRenderer& renderer, engine::Vector2 baseSize,
                      float slicedInset = 0.0f);
    static void Apply(const BrickLabel& label, engine::WorldText& text);
};

}  // namespace Trelix6
