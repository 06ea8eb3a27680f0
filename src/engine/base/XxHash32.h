#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

// The published 32-bit xxHash.
class XxHash32 {
public:
    static std::uint32_t hash(const void* data, std::size_t length, std::uint32_t seed);
    static std::uint32_t hash(std::span<const std::uint8_t> bytes, std::uint32_t seed) {
        return hash(bytes.data(), bytes.size(), seed);
    }
    // The four little-endian bytes of `value`, the random source's hot path.
    static std::uint32_t hashInt32(std::int32_t value, std::uint32_t seed);
};

}  // namespace engine
