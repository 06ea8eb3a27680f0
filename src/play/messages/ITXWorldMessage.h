#pragma once

#include "framework/message/IMessage.h"

namespace Trelix6 {

// Sent by the world to the play controller.
class ITXWorldMessage : public Net::Orvane::Message::IMessage {};

}  // namespace Trelix6
