#pragma once

#include <cstdint>

namespace Trelix6 {

// The ball counts of a stage: the next volley's balls, extra balls picked up this volley and
// balls lent for one turn by the first chance.
class PlayBallCounts {
public:
    std::int32_t BallCount() const { return ballCount_; }
    std::int32_t ExtraBallCount() const { return extraBallCount_; }
    std::int32_t SingleTurnBallCount() const { return singleTurnBallCount_; }
    // Balls lent during a turn that was then undone: they serve the replayed volley.
    std::int32_t LentForReplay() const { return lentForReplay_; }

    // A stage start: the stage's balls, nothing extra, nothing lent.
    void Reset(std::int32_t ballCount);
    void AddExtraBall(std::int32_t count);
    void AbsorbExtraBallCount();
    void AddSingleTurnBall(std::int32_t count);
    void AbsorbSingleTurnBallCount();
    // Takes the lent balls back, except those kept for a replayed volley; at least one ball
    // always stays.
    void ReturnSingleTurnBallCount();
    // A turn begins: remembers the extra balls an undo of this turn goes back to.
    void MarkTurnStart();
    // After an undo: the counts of the snapshot and the extra balls of the turn start. Balls
    // lent since the snapshot was taken stay lent, for the replayed volley; never fewer than
    // one ball.
    void RestoreFromSnapshot(std::int32_t totalBallCount, std::int32_t snapshotSingleTurnBallCount);

private:
    std::int32_t ballCount_ = 1;
    std::int32_t extraBallCount_ = 0;
    std::int32_t singleTurnBallCount_ = 0;
    std::int32_t extraAtTurnStart_ = 0;
    std::int32_t lentForReplay_ = 0;
};

}  // namespace Trelix6
