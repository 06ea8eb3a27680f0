#pragma once

#include "play/world/IPlayPrefabs.h"

namespace Trelix6 {

// Templates built in code: the headless game and tests use them in place of the brick,
// ball and wall assets. A brick is a one-cell box on the brick layer with the parts its
// kind uses; the wall is five cells wide on the iron-block layer.
class CodePlayPrefabs : public IPlayPrefabs {
public:
    ObjectBrick* CreateBrick(const BlockData& block, engine::GameObject& parent) override;
    ObjectBall* CreateBall(engine::GameObject& parent) override;
    engine::GameObject* CreateIronBlock(engine::GameObject& parent) override;
};

}  // namespace Trelix6
