#pragma once

#include "framework/message/IMessage.h"

namespace Trelix6 {

// Sent by a brick to the world.
class IObjectBrickMessage : public Net::Orvane::Message::IMessage {};

}  // namespace Trelix6
