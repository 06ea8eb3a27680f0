#pragma once

#include <bit>
#include <cstdint>

namespace engine {

// Float minimum, maximum and choice that never become a branch. The compiler turns a min
// and a max of the same two values (or two choices on one comparison) into a branch on that
// comparison, which a cast's geometry mispredicts about half the time; these keep the
// single-instruction forms. Each gives exactly the bits of the plain expression it names,
// for signed zeros and NaN too.
struct Branchless {
    // std::min(a, b): b < a ? b : a, which is what minss gives with b as its first operand.
    static float min(float a, float b) {
#if defined(__x86_64__) && defined(__GNUC__)
        asm("minss %1, %0" : "+x"(b) : "x"(a));
        return b;
#else
        return b < a ? b : a;
#endif
    }
    // std::max(a, b): a < b ? b : a, which is what maxss gives with b as its first operand.
    static float max(float a, float b) {
#if defined(__x86_64__) && defined(__GNUC__)
        asm("maxss %1, %0" : "+x"(b) : "x"(a));
        return b;
#else
        return a < b ? b : a;
#endif
    }
    // The value, which the optimiser may no longer reason about: it cannot then split a loop
    // or a choice into branches on what the value is (as it does to skip copies it proves idle).
    static int opaque(int v) {
#if defined(__GNUC__)
        asm("" : "+r"(v));
#endif
        return v;
    }
    // condition ? a : b, chosen by a mask.
    static float select(bool condition, float a, float b) {
        const std::uint32_t mask = 0u - static_cast<std::uint32_t>(condition);
        return std::bit_cast<float>((std::bit_cast<std::uint32_t>(a) & mask) |
                                    (std::bit_cast<std::uint32_t>(b) & ~mask));
    }
};

}  // namespace engine
