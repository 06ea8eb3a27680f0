#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Trelix6 {

// Standard base64 with padding, the JSON form of byte arrays.
class Base64 {
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    // False for text that is not padded standard base64.
    static bool Decode(std::string_view text, std::vector<std::uint8_t>& bytes);
};

}  // namespace Trelix6
