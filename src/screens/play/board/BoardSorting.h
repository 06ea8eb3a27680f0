#pragma once

namespace Trelix6 {

// Drawing order of the board's world objects, back to front (all on the default layer).
struct BoardSorting {
    static constexpr int kBoardBack = -10;
    static constexpr int kWarning = -5;
    static constexpr int kShield = -1;
    static constexpr int kBrick = 0;
    static constexpr int kBrickDecor = 1;
    static constexpr int kBrickOverlay = 2;
    static constexpr int kBrickLabel = 3;
    static constexpr int kGuide = 4;
    static constexpr int kBall = 5;
    static constexpr int kLauncher = 6;
    static constexpr int kHud = 10;
    static constexpr int kResultBack = 20;
    static constexpr int kResult = 21;
};

}  // namespace Trelix6
