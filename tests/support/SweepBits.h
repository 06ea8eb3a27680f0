#pragma once

// Bit-for-bit comparison of two sweeps' answers, for tests that hold a specialised sweep to
// the general one.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "engine/physics/CircleSweep.h"

namespace trelix::test {

enum class OnMiss { Ignore, Compare };

// The same hit or miss and, on a hit (or always, with OnMiss::Compare: a miss must leave the
// contact as it was), the same contact down to the sign of a zero.
inline ::testing::AssertionResult sameSweepBits(bool hitA, const engine::SweepContact& a, bool hitB,
                                                const engine::SweepContact& b, OnMiss onMiss = OnMiss::Ignore) {
    if (hitA != hitB) return ::testing::AssertionFailure() << "hit " << hitA << " against " << hitB;
    if (!hitA && onMiss == OnMiss::Ignore) return ::testing::AssertionSuccess();
    const float av[5] = {a.distance, a.normal.x, a.normal.y, a.point.x, a.point.y};
    const float bv[5] = {b.distance, b.normal.x, b.normal.y, b.point.x, b.point.y};
    for (int i = 0; i < 5; ++i)
        if (std::bit_cast<std::uint32_t>(av[i]) != std::bit_cast<std::uint32_t>(bv[i]))
            return ::testing::AssertionFailure() << "value " << i << ": " << av[i] << " against " << bv[i];
    return ::testing::AssertionSuccess();
}

}  // namespace trelix::test
