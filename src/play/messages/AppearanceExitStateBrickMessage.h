/*
 * Carries the brick concerned, along with a class name that can be read from the type or through
 * the base class.
 */
#pragma once

#include <string_view>

#include "play/messages/IObjectBrickMessage.h"

namespace Trelix6 {

class ObjectBrick;

// This brick finished its appearance motion.
class AppearanceExitStateBrickMessage : public IObjectBrickMessage {
public:
    explicit AppearanceExitStateBrickMessage(ObjectBrick* brick) : TheObjectBrick(brick) {}
    static constexpr std::string_view kClassName = "AppearanceExitStateBrickMessage";
    std::string_view ClassName() const override { return kClassName; }
    // A plain pointer: it does not keep the brick alive.
    ObjectBrick* TheObjectBrick = nullptr;
};

}  // namespace Trelix6
