#pragma once

#include "play/board/CodePlayPrefabs.h"
#include "play/world/IPlayPrefabs.h"

namespace Trelix6 {

// The templates of the board in play: the code-built bricks, balls and iron wall of play,
// each with the renderers that make it visible (BrickView, BallView, a wall sprite).
class BoardPrefabs : public IPlayPrefabs {
public:
    ObjectBrick* CreateBrick(const BlockData& block, engine::GameObject& parent) override;
    ObjectBall* CreateBall(engine::GameObject& parent) override;
    engine::GameObject* CreateIronBlock(engine::GameObject& parent) override;

private:
    CodePlayPrefabs base_;
};

}  // namespace Trelix6
