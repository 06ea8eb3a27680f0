/*
 * Tracks the volley's balls together with extra and lent ones, using additions that stop at the
 * range's end. Absorbing extra balls empties their counter, but absorbing lent balls keeps theirs,
 * because ReturnSingleTurnBallCount must know how many to subtract. RestoreFromSnapshot relies on
 * the extras noted by the latest MarkTurnStart.
 */
#include "play/world/PlayBallCounts.h"

#include <algorithm>

#include "data/containers/Saturating.h"

namespace Trelix6 {

void PlayBallCounts::Reset(std::int32_t ballCount) {
    ballCount_ = ballCount;
    extraBallCount_ = 0;
    singleTurnBallCount_ = 0;
    extraAtTurnStart_ = 0;
    lentForReplay_ = 0;
}

void PlayBallCounts::AddExtraBall(std::int32_t count) { extraBallCount_ = SaturatingAdd(extraBallCount_, count); }

void PlayBallCounts::AbsorbExtraBallCount() {
    ballCount_ = SaturatingAdd(ballCount_, extraBallCount_);
    extraBallCount_ = 0;
}

void PlayBallCounts::AddSingleTurnBall(std::int32_t count) {
    singleTurnBallCount_ = SaturatingAdd(singleTurnBallCount_, count);
}

void PlayBallCounts::AbsorbSingleTurnBallCount() { ballCount_ = SaturatingAdd(ballCount_, singleTurnBallCount_); }

void PlayBallCounts::ReturnSingleTurnBallCount() {
    // With 15 balls, 5 of them lent and 3 kept for a replay, 2 are taken back: 13 remain and 3
    // still count as lent.
    const std::int32_t kept = std::min(lentForReplay_, singleTurnBallCount_);
    ballCount_ = std::max(1, SaturatingAdd(ballCount_, -(singleTurnBallCount_ - kept)));
    singleTurnBallCount_ = kept;
}

void PlayBallCounts::MarkTurnStart() {
    extraAtTurnStart_ = extraBallCount_;
    // From here on the next return takes back every lent ball.
    lentForReplay_ = 0;
}

void PlayBallCounts::RestoreFromSnapshot(std::int32_t totalBallCount,
                                         std::int32_t snapshotSingleTurnBallCount) {
    // Read before the counter is overwritten. With 3 lent since a snapshot of 10 balls and none
    // lent, the result is 13 balls, 3 lent and 3 kept for the replay.
    const std::int32_t lentSinceSnapshot = singleTurnBallCount_;
    singleTurnBallCount_ = SaturatingAdd(lentSinceSnapshot, snapshotSingleTurnBallCount);
    ballCount_ = std::max(1, SaturatingAdd(totalBallCount, lentSinceSnapshot));
    extraBallCount_ = extraAtTurnStart_;
    lentForReplay_ = lentSinceSnapshot;
}

}  // namespace Trelix6
