#include "framework/randomize/Selector.h"

#include "engine/base/WallClock.h"
#include "engine/base/XxHash32.h"

namespace Net::Orvane::Randomize {
namespace {

// 2^-32, exact in single precision.
constexpr float kInv2Pow32 = 1.0f / 4294967296.0f;

struct SelectorState {
    bool seeded = false;
    std::uint32_t xxHashSeed = 0;                        // _xxHash's seed
    std::int32_t xxHashSequence = Selector::kFirstSequence;  // _xxHashSequence
    std::int32_t xxHashStoredData = Selector::kFirstSequence;  // _xxHashStoredData[0]
};

SelectorState& state() {
    static SelectorState s;
    return s;
}

}  // namespace

void Selector::EnsureSeeded() {
    SelectorState& s = state();
    if (s.seeded) return;
    SeedAndReset(static_cast<std::uint32_t>(engine::WallClock::nowTicks()));
}

std::uint32_t Selector::Draw() {
    SelectorState& s = state();
    if (!s.seeded) [[unlikely]] EnsureSeeded();
    const std::uint32_t h = engine::XxHash32::hashInt32(s.xxHashStoredData, s.xxHashSeed);
    s.xxHashSequence = s.xxHashSequence == kLastSequence ? kFirstSequence : s.xxHashSequence + 1;
    s.xxHashStoredData = s.xxHashSequence;
    return h;
}

float Selector::RandomValue() { return static_cast<float>(Draw()) * kInv2Pow32; }

bool Selector::DiceRandom(float value) { return value >= RandomValue(); }

std::int32_t Selector::RandomRange(std::int32_t min, std::int32_t max) {
    const std::uint32_t h = Draw();
    if (max <= min) return min;
    // The span wraps like 32-bit arithmetic; the remainder is taken in 64 bits.
    const auto span = static_cast<std::int32_t>(static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min));
    const std::int64_t offset = static_cast<std::int64_t>(h) % static_cast<std::int64_t>(span);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(min) + static_cast<std::uint32_t>(offset));
}

float Selector::RandomRange(float min, float max) {
    const float scaled = (max - min) * static_cast<float>(Draw());
    return scaled * kInv2Pow32 + min;
}

void Selector::SeedAndReset(std::uint32_t seed, std::int32_t sequence) {
    SelectorState& s = state();
    if (sequence == INT32_MAX) sequence = kFirstSequence;
    s.seeded = true;
    s.xxHashSeed = seed;
    s.xxHashSequence = sequence;
    s.xxHashStoredData = sequence;
}

void Selector::Reset() { state() = SelectorState{}; }

std::int32_t Selector::NextSequence() {
    EnsureSeeded();
    return state().xxHashSequence;
}

std::uint32_t Selector::Seed() {
    EnsureSeeded();
    return state().xxHashSeed;
}

}  // namespace Net::Orvane::Randomize
