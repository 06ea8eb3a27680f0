#pragma once

#include <string_view>

#include "play/messages/ITXWorldMessage.h"

namespace Trelix6 {

// The bricks began their one-row drop at the end of a volley.
class AllBlockDropStateWorldMessage : public ITXWorldMessage {
public:
    static constexpr std::string_view kClassName = "AllBlockDropStateWorldMessage";
    std::string_view ClassName() const override { return kClassName; }
};

}  // namespace Trelix6
