#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

// Inlined so the four-byte hash of the random source costs no library call; the
// inline copy lives under its own symbol names and never clashes with libxxhash.
#ifndef XXH_INLINE_ALL
#define XXH_INLINE_ALL
#endif
#include <xxhash.h>

namespace engine {

// The published 32-bit xxHash.
class XxHash32 {
public:
    static std::uint32_t hash(const void* data, std::size_t length, std::uint32_t seed);
    static std::uint32_t hash(std::span<const std::uint8_t> bytes, std::uint32_t seed) {
        return hash(bytes.data(), bytes.size(), seed);
    }

    // The four little-endian bytes of `value`: the random source's hot path.
    static std::uint32_t hashInt32(std::int32_t value, std::uint32_t seed) {
        std::uint32_t v = static_cast<std::uint32_t>(value);
        if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
        unsigned char bytes[4];
        __builtin_memcpy(bytes, &v, 4);
        return XXH32(bytes, 4, seed);
    }
};

}  // namespace engine
