#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Vector3.h"

namespace Trelix6 {

// A text mesh of a brick: its hit points, or an item's caption.
struct BrickLabel {
    bool Present = true;
    bool Enabled = true;
    std::string Text;
    engine::Color TheColor = engine::Color::white();
    engine::Vector3 LocalScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 LocalPosition{};
};

}  // namespace Trelix6
