#pragma once

#include <array>
#include <tuple>
#include <vector>

#include "devtools/prototypes/PrototypeDebugRay.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/base/Vector2.h"
#include "engine/colliders/CircleCastHit2D.h"
#include "engine/colliders/Collider2DComponent.h"

// Ball-movement prototype: casts to the next contact, flies there and jumps onto it once the
// next step would pass it, then turns to the mirrored direction and casts again.
class FirstPlaySceneCircle : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "FirstPlaySceneCircle";
    static constexpr float kRadius = 0.13f;
    static constexpr float kCastDistance = 999.0f;
    static constexpr float kSnapCastDistance = 20.0f;

    engine::Transform* TheTransform = nullptr;
    float Speed = 1.0f;
    engine::Vector2 Dir, PrevDir, Velocity, Position, MoveTargetPosition, MoveTargetReflect;
    std::array<engine::CircleCastHit2D, 16> _resultHits{};
    std::array<engine::Collider2DComponent*, 8> _resultColls{};
    engine::WeakRef<engine::Collider2DComponent> _lastCollider;
    bool _needManualRaycast = false;
    std::vector<std::tuple<engine::Object*, engine::Vector2, engine::Vector2>> _lastQueue;
    std::array<engine::CircleCastHit2D, 1> hits{};
    engine::CircleCastHit2D lastHit{};
    engine::Vector2 lastRef;
    engine::WeakRef<engine::Collider2DComponent> lastCollider;
    float radius = kRadius;
    bool isLastHitUsed = false;

    void onCreate() override;
    void update() override;

    // The second way of moving, by wall-plane snapping; kept for comparison, not run.
    void UpdateByPlaneSnap();

private:
    void Cast();

    Trelix6::PrototypeDebugRay castRay_;
    bool started_ = false;
};
