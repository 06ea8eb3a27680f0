#pragma once

#include <cstdint>

namespace Trelix6 {

// A board cell: column X, row Y.
struct GridCoordinate {
    std::int32_t X = 0;
    std::int32_t Y = 0;

    constexpr bool operator==(const GridCoordinate&) const = default;
};

// Cells travel packed in one integer: column in the high 16 bits, row in the low 16 bits.
constexpr std::int32_t PackGridCell(std::int32_t x, std::int32_t y) { return x * 65536 + y; }
constexpr std::int32_t PackedGridX(std::int32_t packed) { return packed / 65536; }
constexpr std::int32_t PackedGridY(std::int32_t packed) { return packed % 65536; }

}  // namespace Trelix6
