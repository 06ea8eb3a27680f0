/*
 * Passes the bytes and seed straight to the library's XXH32.
 */
#include "engine/base/XxHash32.h"

namespace engine {

std::uint32_t XxHash32::hash(const void* data, std::size_t length, std::uint32_t seed) {
    return XXH32(data, length, seed);
}

}  // namespace engine
