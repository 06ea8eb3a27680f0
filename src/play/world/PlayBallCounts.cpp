#include "play/world/PlayBallCounts.h"

#include <algorithm>

namespace Trelix6 {

void PlayBallCounts::Reset(std::int32_t ballCount) {
    ballCount_ = ballCount;
    extraBallCount_ = 0;
    singleTurnBallCount_ = 0;
}

void PlayBallCounts::AbsorbExtraBallCount() {
    ballCount_ += extraBallCount_;
    extraBallCount_ = 0;
}

void PlayBallCounts::ReturnSingleTurnBallCount() {
    ballCount_ = std::max(1, ballCount_ - singleTurnBallCount_);
    singleTurnBallCount_ = 0;
}

void PlayBallCounts::RestoreFromSnapshot(std::int32_t totalBallCount,
                                         std::int32_t snapshotSingleTurnBallCount) {
    const std::int32_t lentSinceSnapshot = singleTurnBallCount_;
    singleTurnBallCount_ = lentSinceSnapshot + snapshotSingleTurnBallCount;
    ballCount_ = std::max(1, totalBallCount + lentSinceSnapshot);
}

}  // namespace Trelix6
