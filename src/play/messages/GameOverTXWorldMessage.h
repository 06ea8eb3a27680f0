/*
 * Carries the stage's outcome as one flag, with a class name readable from the type or through the
 * base class.
 */
#pragma once

#include <string_view>

#include "play/messages/ITXWorldMessage.h"

namespace Trelix6 {

// The stage ended, won or lost.
class GameOverTXWorldMessage : public ITXWorldMessage {
public:
    explicit GameOverTXWorldMessage(bool isSuccess) : IsSuccess(isSuccess) {}
    static constexpr std::string_view kClassName = "GameOverTXWorldMessage";
    std::string_view ClassName() const override { return kClassName; }
    bool IsSuccess = false;
};

}  // namespace Trelix6
