#include "framework/randomize/Selector.h"

#include "engine/base/WallClock.h"
#include "engine/base/XxHash32.h"

namespace Net::Orvane::Randomize {
namespace {

// 2^-32, exact in single precision.
constexpr float kInv2Pow32 = 1.0f / 4294967296.0f;

// The counter itself is the hash input: there is no separate input buffer to keep in
// step with it, and a draw touches one word of state.
struct SelectorState {
    bool seeded = false;
    std::uint32_t xxHashSeed = 0;
    std::int32_t xxHashSequence = Selector::kFirstSequence;
};

// Plain static storage: no lazy-init guard on the draw path.
constinit SelectorState gState{};

SelectorState& state() { return gState; }

}  // namespace

void Selector::EnsureSeeded() {
    SelectorState& s = state();
    if (s.seeded) return;
    SeedAndReset(static_cast<std::uint32_t>(engine::WallClock::nowTicks()));
}

std::uint32_t Selector::Draw() {
    SelectorState& s = state();
    if (!s.seeded) [[unlikely]] EnsureSeeded();
    const std::int32_t c = s.xxHashSequence;
    s.xxHashSequence = c == kLastSequence ? kFirstSequence : c + 1;
    return engine::XxHash32::hashInt32(c, s.xxHashSeed);
}

float Selector::RandomValue() { return static_cast<float>(Draw()) * kInv2Pow32; }

bool Selector::DiceRandom(float value) { return value >= RandomValue(); }

std::int32_t Selector::RandomRange(std::int32_t min, std::int32_t max) {
    const std::uint32_t h = Draw();
    if (max <= min) return min;
    // The span wraps like 32-bit arithmetic (a range wider than INT32_MAX turns negative).
    // The 64-bit signed remainder of the non-negative hash by that span equals the
    // unsigned 32-bit remainder by its magnitude, which is the cheaper division.
    const auto span = static_cast<std::int32_t>(static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min));
    const std::uint32_t magnitude = span < 0 ? 0u - static_cast<std::uint32_t>(span) : static_cast<std::uint32_t>(span);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(min) + h % magnitude);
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
}

void Selector::ResetForTests() { state() = SelectorState{}; }

std::int32_t Selector::NextSequence() {
    EnsureSeeded();
    return state().xxHashSequence;
}

std::uint32_t Selector::Seed() {
    EnsureSeeded();
    return state().xxHashSeed;
}

}  // namespace Net::Orvane::Randomize
