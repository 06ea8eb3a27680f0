#pragma once

#include "framework/message/IMessage.h"

namespace Net::Orvane::Message {

// Something that takes messages; delivery is synchronous.
class IMessageService {
public:
    virtual ~IMessageService() = default;
    virtual void SendMessage(const IMessage& message) = 0;
};

}  // namespace Net::Orvane::Message
