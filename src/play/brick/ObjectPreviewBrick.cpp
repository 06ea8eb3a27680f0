/*
 * Runs one menu preview brick from setup to break. Init resets the state, so a broken brick can be
 * used again; each contact then takes one hit point, and the last one hides the brick, moves its
 * collider to another layer, spawns the effect and tells the listener. Labels, renderers and the
 * collider may be missing, and their steps are then skipped.
 */
#include "play/brick/ObjectPreviewBrick.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "play/core/Constant.h"
#include "play/core/ReflectCode.h"
#include "play/effects/PooledEffect.h"

namespace Trelix6 {

void ObjectPreviewBrick::setColliderLayer(int layer) {
    if (!TheBoxColl) TheBoxColl = gameObject().getComponentInChildren<engine::BoxCollider2D>(true);
    if (!TheBoxColl) return;
    TheBoxColl->gameObject().setLayer(layer);
    TheBoxColl->syncTransform();
}

void ObjectPreviewBrick::showAll(bool on) {
    for (auto& r : TheRenderers) r.Enabled = on;
    for (auto& t : TheTexts) t.Enabled = on;
}

void ObjectPreviewBrick::Init(const BlockData& aBlockData, std::int32_t hp) {
    isDestroying_ = false;
    hp_ = hp;
    setColliderLayer(Constant::LayerObjectBrick);
    showAll(true);
    if (!TheTexts.empty()) TheTexts[0].Text = std::to_string(hp);
    // The tens digit is the width in cells and the ones digit the height: 23 gives w = 2, h = 3
    // and a size of 1.28 by 1.92.
    if (aBlockData.BigTypeInt == 11 || aBlockData.BigTypeInt == 0) return;
    const int w = aBlockData.BigTypeInt / 10, h = aBlockData.BigTypeInt % 10;
    const engine::Vector2 size{0.64f * static_cast<float>(w), 0.64f * static_cast<float>(h)};
    for (std::size_t i = 0; i < 2 && i < TheRenderers.size(); ++i) {
        TheRenderers[i].DrawSliced = true;
        TheRenderers[i].Size = size;
    }
    // Half a cell for each extra cell keeps the first cell in place: 23 shifts by 0.32 and 0.64.
    const engine::Vector3 shift{static_cast<float>(w - 1) * 0.32f, static_cast<float>(h - 1) * 0.32f, 0.0f};
    if (TheRenderers.size() > 1) TheRenderers[1].LocalPosition = shift;
    if (!TheTexts.empty()) TheTexts[0].LocalPosition = shift;
}

void ObjectPreviewBrick::OnBallContact(ObjectBall& /*aBal*/, std::int32_t& reflectType) {
    reflectType = ToInt(ReflectCode::Reflect);
    if (isDestroying_) {
        reflectType = ToInt(ReflectCode::Pass);
        return;
    }
    hp_ = std::max(0, hp_ - 1);
    if (!TheTexts.empty()) TheTexts[0].Text = std::to_string(hp_);
    if (hp_ <= 0) {
        reflectType = ToInt(ReflectCode::Pass);
        OnBrickDestroy();
    }
}

void ObjectPreviewBrick::OnBrickDestroy() {
    if (isDestroying_) return;
    // Set before the callback runs, so a call back into this brick ends at the guard above.
    isDestroying_ = true;
    setColliderLayer(Constant::LayerHelpMask);
    showAll(false);
    if (engine::GameObject* fx = PooledEffect::Spawn(BlockDestroyPool.get(), transform().position(), {1, 1, 1}))
        PooledEffect::TintParticles(*fx, PooledEffect::kDestroyParticleColor);
    if (OnBrickDestroyed) OnBrickDestroyed();
}

}  // namespace Trelix6
