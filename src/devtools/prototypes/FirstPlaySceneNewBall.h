#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "devtools/prototypes/PrototypeDebugRay.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/base/Vector2.h"
#include "engine/colliders/CircleCastHit2D.h"
#include "engine/colliders/Collider2DComponent.h"

// Ball-movement prototype closest to the game's ball: the same choice of hit (the last
// collider skipped, a corner of two colliders left along their mean normal), without the
// nudge, random reflection, spin or recovery of the real ball.
class FirstPlaySceneNewBall : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "FirstPlaySceneNewBall";
    static constexpr float kRadius = 0.13f;
    static constexpr std::int32_t kLayerMask = -257;
    static constexpr float kCastDistance = 9999.0f;
    static constexpr std::size_t kTextCapacity = 8192;

    float Speed = 1.0f;
    engine::Vector2 Dir, Point, ReflectDir, HitNormal, HitPoint, TargetPoint, DebugPoint;
    std::array<engine::CircleCastHit2D, 16> _castHitCache{};
    std::string _sb;
    std::vector<engine::CircleCastHit2D> _castHitList;
    engine::WeakRef<engine::Collider2DComponent> _lastHitCollider;

    void onCreate() override;
    void update() override;

    // One cast along Dir; stuck mode takes the first hit beyond distance 0.
    void RayCast(bool needStuckCalc);

private:
    void moveTo(engine::Vector2 p);
    void takeHit(const engine::CircleCastHit2D& hit);

    Trelix6::PrototypeDebugRay castRay_;
    bool started_ = false;
};
