#pragma once

#include <array>
#include <cstdint>

#include "devtools/prototypes/PrototypeDebugRay.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/base/Vector2.h"
#include "engine/colliders/CircleCastHit2D.h"
#include "engine/colliders/Collider2DComponent.h"

// Ball-movement prototype: moves straight on and, once the ball's leading point has crossed
// the plane of the contact its cast found, snaps onto the contact and turns to the mirrored
// direction.
class BallMoveTest : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "BallMoveTest";
    static constexpr float kCastDistance = 20.0f;

    engine::Vector2 direction;
    std::array<engine::CircleCastHit2D, 20> hits{};
    engine::CircleCastHit2D lastHit{};
    engine::Vector2 lastRef;
    float speed = 10.0f;
    float radius = 0.875f;
    engine::WeakRef<engine::Collider2DComponent> lastCollider;
    bool isLastHitUsed = false;
    std::int32_t kLayerReflect = 0;

    void onCreate() override;
    void update() override;

private:
    Trelix6::PrototypeDebugRay castRay_, reflectRay_;
};
