#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "screens/play/hud/ScoreStarRank.h"

namespace Trelix6 {
namespace {

using Step = ScoreStarRank::Step;
using Kind = ScoreStarRank::Step::Kind;

TEST(ScoreStarRankTest, RankAndMiddleStarFollowTheStageScores) {
    struct Case {
        std::int64_t score;
        int star2, star3, rank;
    };
    for (const Case& c : std::vector<Case>{{0, 380, 640, 1}, {379, 380, 640, 1}, {380, 380, 640, 2},
                                           {639, 380, 640, 2}, {640, 380, 640, 3}, {0, 0, 0, 3}})
        EXPECT_EQ(ScoreStarRank::RankOf(c.score, c.star2, c.star3), c.rank) << c.score << " of " << c.star2;

    EXPECT_FLOAT_EQ(ScoreStarRank::MiddleStarFraction(380, 640), 0.59375f);
    EXPECT_FLOAT_EQ(ScoreStarRank::MiddleStarFraction(640, 640), 1.0f);
    // A stage row without a third-star score puts the middle star on the third.
    EXPECT_FLOAT_EQ(ScoreStarRank::MiddleStarFraction(380, 0), 1.0f);
    EXPECT_FLOAT_EQ(ScoreStarRank::MiddleStarFraction(0, -5), 1.0f);

    EXPECT_FLOAT_EQ(ScoreStarRank::BarTarget(320, 640), 0.5f);
    EXPECT_FLOAT_EQ(ScoreStarRank::BarTarget(900, 640), 1.0f);
    EXPECT_FLOAT_EQ(ScoreStarRank::BarTarget(-10, 640), 0.0f);
    EXPECT_FLOAT_EQ(ScoreStarRank::BarTarget(0, 0), 1.0f);
}

TEST(ScoreStarRankTest, StarsLightAsTheScoreClimbsAndAfterAnUndo) {
    ScoreStarRank rank;
    // The stage opens with score 0: star 0 after 1.2 s.
    EXPECT_EQ(rank.Update(0, 380, 640), (std::vector<Step>{{Kind::Light, 0, 1.2f}}));
    EXPECT_TRUE(rank.Update(100, 380, 640).empty());
    // From one star to three in one turn: stars 1 and 2 at once.
    EXPECT_EQ(rank.Update(700, 380, 640), (std::vector<Step>{{Kind::Light, 1, 0.0f}, {Kind::Light, 2, 0.0f}}));
    EXPECT_EQ(rank.LastRankCount(), 3);
    // An undo back to two stars lights both that still count, not only the second.
    EXPECT_EQ(rank.Update(400, 380, 640),
              (std::vector<Step>{{Kind::AllOff, 0, 0.0f}, {Kind::Light, 0, 0.0f}, {Kind::Light, 1, 0.0f}}));
    EXPECT_EQ(rank.Update(10, 380, 640), (std::vector<Step>{{Kind::AllOff, 0, 0.0f}, {Kind::Light, 0, 0.0f}}));
    EXPECT_EQ(rank.Update(380, 380, 640), (std::vector<Step>{{Kind::Light, 1, 0.0f}}));
    rank.Reset();
    EXPECT_EQ(rank.LastRankCount(), 0);
}

TEST(ScoreStarRankTest, BarEasesWithoutOvershootAndHoldsWhileTimeStands) {
    float velocity = 0.0f;
    float value = 0.0f;
    for (int i = 0; i < 140; ++i) {
        value = ScoreStarRank::SmoothDamp(value, 0.5f, velocity, 0.4f, 1.0f / 70.0f);
        ASSERT_LE(value, 0.5f);
    }
    EXPECT_NEAR(value, 0.5f, 0.01f);
    // Paused at time scale 0: the smooth time and the frame time are both 0; nothing moves.
    velocity = 0.3f;
    const float held = ScoreStarRank::SmoothDamp(0.2f, 0.8f, velocity, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(held, 0.2f);
    EXPECT_FLOAT_EQ(velocity, 0.3f);
    EXPECT_FLOAT_EQ(ScoreStarRank::SmoothDamp(0.2f, 0.8f, velocity, 0.4f, 0.0f), 0.2f);
    EXPECT_TRUE(std::isfinite(velocity));
}

}  // namespace
}  // namespace Trelix6
