#pragma once

#include "engine/GameObject.h"
#include "engine/base/Vector2.h"

namespace Trelix6 {

// The board's bounds for a game without a scene file: side and top walls and the return
// line below the launcher, each a box ten units thick so that no ball step crosses one.
class PlayArena {
public:
    static constexpr float kWallThickness = 10.0f;
    static constexpr float kTopRows = 12.5f;  // the top wall's inner side, in rows above row 0

    // Builds the walls under `root`. ballStartPoint is the launch line's centre,
    // bricksStartPoint the centre of cell (0, 0).
    static void Build(engine::GameObject& root, engine::Vector2 ballStartPoint, engine::Vector2 bricksStartPoint);
};

}  // namespace Trelix6
