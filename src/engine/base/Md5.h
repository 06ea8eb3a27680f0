#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// MD5 digests as 32 lowercase hex digits (cached image names are the MD5 of their address).
class Md5 {
public:
    static std::string hex(std::span<const std::uint8_t> bytes);
    static std::string hex(std::string_view text);
};

}  // namespace engine
