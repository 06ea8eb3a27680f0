#pragma once

#include <string_view>

#include "play/messages/IGameManagerMessage.h"

namespace Trelix6 {

class ObjectBall;

// This ball came back to the bottom line.
class ReturnBallGameManagerMessage : public IGameManagerMessage {
public:
    explicit ReturnBallGameManagerMessage(ObjectBall* ball) : TheObjectBall(ball) {}
    static constexpr std::string_view kClassName = "ReturnBallGameManagerMessage";
    std::string_view ClassName() const override { return kClassName; }
    ObjectBall* TheObjectBall = nullptr;
};

}  // namespace Trelix6
