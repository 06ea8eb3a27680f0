#pragma once

#include <cstdint>
#include <vector>

namespace Trelix6 {

// The Normal score bar's stars and bar target, apart from the widgets that show them: which
// stars light (and after what delay) as the score climbs or an undo lowers it, where the
// middle star sits, how far the bar is filled and how the bar eases toward it.
class ScoreStarRank {
public:
    // The first star of a stage lights this long after the panel opens (scaled seconds).
    static constexpr float kFirstStarDelay = 1.2f;
    // The bar eases with a smooth time of the global time scale times this.
    static constexpr float kBarSmoothTime = 0.4f;

    // What the star widgets are told: every star off at once, or one star on after a delay.
    struct Step {
        enum class Kind { AllOff, Light };
        Kind TheKind = Kind::Light;
        int Star = 0;
        float Delay = 0.0f;
        bool operator==(const Step&) const = default;
    };

    // 3 at Star3Score or more, 2 at Star2Score or more, else 1.
    static std::int32_t RankOf(std::int64_t score, std::int32_t star2Score, std::int32_t star3Score);
    // How far from the first star to the third the middle one stands: Star2Score over
    // Star3Score; on the third when Star3Score is not positive.
    static float MiddleStarFraction(std::int32_t star2Score, std::int32_t star3Score);
    // The bar's fill for a score, 0..1; full when Star3Score is not positive.
    static float BarTarget(std::int64_t score, std::int32_t star3Score);
    // One step of the critically damped ease toward `target` (no overshoot). A frame time
    // or smooth time of 0 (the game paused) leaves value and velocity as they are.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

    void Reset() { lastRankCount_ = 0; }
    // The stars to change for a new score; remembers the rank.
    std::vector<Step> Update(std::int64_t score, std::int32_t star2Score, std::int32_t star3Score);
    std::int32_t LastRankCount() const { return lastRankCount_; }

private:
    std::int32_t lastRankCount_ = 0;
};

}  // namespace Trelix6
