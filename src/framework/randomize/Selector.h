#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Net::Orvane::Randomize {

// The game's one random source: draw k is the xxHash32 of the k-th value of a counter,
// so the whole sequence follows from the seed (the low 32 bits of the local time in
// ticks when the first draw is made). Every operation takes exactly one draw.
// Main thread only.
class Selector {
public:
    static constexpr std::int32_t kFirstSequence = INT32_MIN;
    static constexpr std::int32_t kLastSequence = INT32_MAX - 1;  // INT32_MAX is never hashed

    // Float in [0, 1]; exactly 1 for the top 128 hash values.
    static float RandomValue();
    // True when `value` >= a fresh RandomValue().
    static bool DiceRandom(float value);
    // Integer in [min, max); max <= min answers min (and still takes its draw).
    static std::int32_t RandomRange(std::int32_t min, std::int32_t max);
    // Float in [min, max]; can equal max.
    static float RandomRange(float min, float max);

    // One element, or T{} for an empty array.
    template <typename T>
    static T SelectOne(std::span<const T> items) {
        const std::uint32_t h = Draw();
        if (items.empty()) return T{};
        if (items.size() == 1) return items[0];
        return items[h % items.size()];
    }
    template <typename T>
    static T SelectOne(const std::vector<T>& items) {
        return SelectOne(std::span<const T>(items));
    }
    template <typename T, std::size_t N>
    static T SelectOne(const std::array<T, N>& items) {
        return SelectOne(std::span<const T>(items));
    }

    // Tests and tools only: start over from `seed` at the counter value `sequence`.
    static void SeedAndReset(std::uint32_t seed, std::int32_t sequence = kFirstSequence);
    // Tests and tools only: forget the seed, so the next draw seeds from the clock again.
    static void ResetForTests();
    // The counter value the next draw will hash.
    static std::int32_t NextSequence();
    static std::uint32_t Seed();

private:
    static std::uint32_t Draw();
    static void EnsureSeeded();
};

}  // namespace Net::Orvane::Randomize
