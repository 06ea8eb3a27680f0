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

    // A stage start: the stage's balls, nothing extra, nothing lent.
    void Reset(std::int32_t ballCount);
    void AddExtraBall(std::int32_t count) { extraBallCount_ += count; }
    void AbsorbExtraBallCount();
    void AddSingleTurnBall(std::int32_t count) { singleTurnBallCount_ += count; }
    void AbsorbSingleTurnBallCount() { ballCount_ += singleTurnBallCount_; }
    // Takes the lent balls back; at least one ball always stays.
    void ReturnSingleTurnBallCount();
    // After an undo: the counts of the snapshot, with balls lent since it was taken still
    // lent (they are in neither snapshot count), and never fewer than one ball.
    void RestoreFromSnapshot(std::int32_t totalBallCount, std::int32_t snapshotSingleTurnBallCount);

private:
    std::int32_t ballCount_ = 1;
    std::int32_t extraBallCount_ = 0;
    std::int32_t singleTurnBallCount_ = 0;
};

}  // namespace Trelix6
