/*
 * Turns a score into star ranks, a bar fill and star lighting steps, without touching a widget.
 * Update() compares the new rank with the remembered one and returns just the changes, so calling
 * it again with an unchanged rank gives an empty list. Reset() must come before a new stage, or
 * the old rank would hide the first stars.
 */
#include "screens/play/hud/ScoreStarRank.h"

#include <algorithm>

namespace Trelix6 {

std::int32_t ScoreStarRank::RankOf(std::int64_t score, std::int32_t star2Score, std::int32_t star3Score) {
    if (score >= star3Score) return 3;
    if (score >= star2Score) return 2;
    return 1;
}

float ScoreStarRank::MiddleStarFraction(std::int32_t star2Score, std::int32_t star3Score) {
    if (star3Score <= 0) return 1.0f;
    return static_cast<float>(star2Score) / static_cast<float>(star3Score);
}

float ScoreStarRank::BarTarget(std::int64_t score, std::int32_t star3Score) {
    if (star3Score <= 0) return 1.0f;
    return std::clamp(static_cast<float>(score) / static_cast<float>(star3Score), 0.0f, 1.0f);
}

// The polynomial in k approximates exp(-x), the decay of a critically damped spring. The velocity
// is both read and written, so the caller has to keep one per eased value between frames.
float ScoreStarRank::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // At time scale 0 both are 0: there is nothing to step, and the step would divide by 0.
    if (deltaTime <= 0.0f || smoothTime <= 0.0f) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * k;
    float output = target + (change + temp) * k;
    // True when the step has reached or passed the target from either side; the value is then
    // pinned there and the speed dropped.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

std::vector<ScoreStarRank::Step> ScoreStarRank::Update(std::int64_t score, std::int32_t star2Score,
                                                       std::int32_t star3Score) {
    const std::int32_t rank = RankOf(score, star2Score, star3Score);
    std::vector<Step> steps;
    if (rank > lastRankCount_) {
        if (rank - lastRankCount_ >= 2) {
            // A jump of two or more lights every star passed, at once.
            for (int star = lastRankCount_; star < rank; ++star) steps.push_back({Step::Kind::Light, star, 0.0f});
        } else {
            steps.push_back({Step::Kind::Light, rank - 1, rank == 1 ? kFirstStarDelay : 0.0f});
        }
        // From rank 0, a score worth rank 1 lights star 0 after 1.2 seconds; from rank 1 to 3,
        // stars 1 and 2 light at once.
        lastRankCount_ = rank;
    } else if (rank < lastRankCount_) {
        // After an undo every star that still counts lights again, not only the last.
        steps.push_back({Step::Kind::AllOff, 0, 0.0f});
        for (int star = 0; star < rank; ++star) steps.push_back({Step::Kind::Light, star, 0.0f});
        lastRankCount_ = rank;
    }
    return steps;
}

}  // namespace Trelix6
