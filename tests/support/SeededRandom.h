#pragma once

// Generated test inputs from a fixed seed, so a failing case comes back on every run.

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>

namespace trelix::test {

class SeededRandom {
public:
    explicit SeededRandom(std::uint32_t seed) : gen_(seed) {}
    float range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(gen_() >> 8) * (1.0f / 16777216.0f); }
    int below(int n) { return static_cast<int>(gen_() % static_cast<std::uint32_t>(n)); }
    template <class T, std::size_t N>
    T pick(const std::array<T, N>& options) { return options[below(static_cast<int>(N))]; }

private:
    std::mt19937 gen_;
};

}  // namespace trelix::test
