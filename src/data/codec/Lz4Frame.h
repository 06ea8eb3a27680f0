#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "data/codec/CodecError.h"

namespace Trelix6 {

// The LZ4 frame around plain MessagePack: payloads below 64 bytes stay plain; longer ones
// become one ext 32 of type 99 holding the plain length (int 32) and one LZ4 block.
class Lz4Frame {
public:
    static constexpr std::uint8_t kExtensionType = 99;
    static constexpr std::size_t kPlainLimit = 64;                  // shorter payloads stay plain
    static constexpr std::int64_t kMaxPlainLength = 64 * 1024 * 1024;  // larger claims are refused

    static std::vector<std::uint8_t> Wrap(std::vector<std::uint8_t> plain);

    // Returns the plain MessagePack of a framed or plain input. For plain input `plain` is
    // left empty and `isFramed` false: read the input itself.
    static bool Unwrap(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& plain, bool& isFramed,
                       CodecError& error);
};

}  // namespace Trelix6
