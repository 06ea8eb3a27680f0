#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace Trelix6 {

// Reads an input with DeserializeFramed as one of the record types that come from outside
// the process (save files, cloud copy, stage maps, tables), chosen by a selector byte. Used by
// the fuzz targets and the replay of their corpus; a successful read is written again and read
// back, which must succeed.
class FramedReadProbe {
public:
    static int TypeCount();
    static std::string_view TypeName(int selector);  // selector taken modulo TypeCount()
    // Returns whether the input read as a record (or nil).
    static bool Read(std::uint8_t selector, std::span<const std::uint8_t> input);
};

}  // namespace Trelix6
