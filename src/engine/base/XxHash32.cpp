#include "engine/base/XxHash32.h"

#include <bit>

// Inlined so the four-byte hash of the random source costs no library call.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace engine {

std::uint32_t XxHash32::hash(const void* data, std::size_t length, std::uint32_t seed) {
    return XXH32(data, length, seed);
}

std::uint32_t XxHash32::hashInt32(std::int32_t value, std::uint32_t seed) {
    std::uint32_t v = static_cast<std::uint32_t>(value);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    unsigned char bytes[4];
    __builtin_memcpy(bytes, &v, 4);
    return XXH32(bytes, 4, seed);
}

}  // namespace engine
