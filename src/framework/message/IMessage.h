#pragma once

#include <string_view>

namespace Net::Orvane::Message {

// A message between game objects. Receivers dispatch on the class name.
class IMessage {
public:
    virtual ~IMessage() = default;
    // The message's class name without namespace.
    virtual std::string_view ClassName() const = 0;
};

}  // namespace Net::Orvane::Message
