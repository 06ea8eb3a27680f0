#pragma once

#include "data/tables/BlockData.h"
#include "engine/GameObject.h"

namespace Trelix6 {

class ObjectBall;
class ObjectBrick;

// The templates play instantiates: bricks by their table row, balls, and the iron-block wall.
class IPlayPrefabs {
public:
    virtual ~IPlayPrefabs() = default;
    // A new brick object under parent; null when the kind has no template.
    virtual ObjectBrick* CreateBrick(const BlockData& block, engine::GameObject& parent) = 0;
    virtual ObjectBall* CreateBall(engine::GameObject& parent) = 0;
    // The iron-block wall: a sprite object whose collider is on the iron-block layer.
    virtual engine::GameObject* CreateIronBlock(engine::GameObject& parent) = 0;
};

}  // namespace Trelix6
