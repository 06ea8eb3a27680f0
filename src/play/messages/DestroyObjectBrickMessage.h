/*
 * Carries the brick concerned, with a class name readable from the type or through the base class.
 */
#pragma once

#include <string_view>

#include "play/messages/IObjectBrickMessage.h"

namespace Trelix6 {

class ObjectBrick;

// This brick was destroyed by play.
class DestroyObjectBrickMessage : public IObjectBrickMessage {
public:
    explicit DestroyObjectBrickMessage(ObjectBrick* brick) : TheObjectBrick(brick) {}
    static constexpr std::string_view kClassName = "DestroyObjectBrickMessage";
    std::string_view ClassName() const override { return kClassName; }
    // The message does not own the brick or extend its life.
    ObjectBrick* TheObjectBrick = nullptr;
};

}  // namespace Trelix6
