/*
 * Carries the shot's direction by value, with a class name readable from the type or through the
 * base class.
 */
#pragma once

#include <string_view>

#include "play/messages/IGameManagerMessage.h"
#include "engine/base/Vector2.h"

namespace Trelix6 {

// The player fired in this direction (unit length).
class ShootingDirGameManagerMessage : public IGameManagerMessage {
public:
    explicit ShootingDirGameManagerMessage(engine::Vector2 direction) : Direction(direction) {}
    static constexpr std::string_view kClassName = "ShootingDirGameManagerMessage";
    std::string_view ClassName() const override { return kClassName; }
    // Stored as given; the sender must normalise it.
    engine::Vector2 Direction;
};

}  // namespace Trelix6
