#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "data/tables/BlockData.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/colliders/BoxCollider2D.h"
#include "engine/pool/ObjectPool.h"
#include "play/brick/BrickLabel.h"
#include "play/core/SpriteView.h"

namespace Trelix6 {

class ObjectBall;

// The simplified brick of the menu previews: hit points on a label, one lost per ball
// contact, broken at zero; no states, no motion, no world.
class ObjectPreviewBrick : public engine::Component {
public:
    std::vector<SpriteView> TheRenderers{SpriteView{}, SpriteView{}};
    std::vector<BrickLabel> TheTexts{BrickLabel{}};
    engine::BoxCollider2D* TheBoxColl = nullptr;
    // The break effect's pool and the showcase told of a break.
    engine::WeakRef<engine::ObjectPool> BlockDestroyPool;
    std::function<void()> OnBrickDestroyed;

    void Init(const BlockData& aBlockData, std::int32_t hp);
    void OnBallContact(ObjectBall& aBal, std::int32_t& reflectType);
    void OnBrickDestroy();
    void OnChangeHP(std::int32_t /*newHP*/) {}

    bool IsDestroying() const { return isDestroying_; }
    std::int32_t HP() const { return hp_; }
    void SetHP(std::int32_t hp) { hp_ = hp; }

private:
    void setColliderLayer(int layer);
    void showAll(bool on);

    bool isDestroying_ = false;
    std::int32_t hp_ = 0;
};

}  // namespace Trelix6
