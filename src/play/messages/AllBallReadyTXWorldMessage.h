#pragma once

#include <string_view>

#include "play/messages/ITXWorldMessage.h"

namespace Trelix6 {

// The world rebuilt the board and stored the turn snapshot; aiming may begin.
class AllBallReadyTXWorldMessage : public ITXWorldMessage {
public:
    static constexpr std::string_view kClassName = "AllBallReadyTXWorldMessage";
    std::string_view ClassName() const override { return kClassName; }
};

}  // namespace Trelix6
