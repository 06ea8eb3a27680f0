#pragma once

#include "framework/message/IMessage.h"

namespace Trelix6 {

// Sent by the play controller to the world.
class IGameManagerMessage : public Net::Orvane::Message::IMessage {};

}  // namespace Trelix6
