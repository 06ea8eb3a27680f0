/*
 * Flies a ball from contact to contact, casting once per leg instead of once per frame. Cast
 * stores where the circle's centre will touch and the direction after the bounce; update advances
 * Position until a step would pass that target, then lands there and casts the next leg. Position
 * is the working copy, and the transform is written from it at the end of each update.
 */
#include "devtools/prototypes/FirstPlaySceneCircle.h"

#include "devtools/prototypes/PrototypeRandom.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/colliders/Physics2D.h"

namespace {

constexpr std::int32_t kEveryLayerButEight = -257;

}  // namespace

void FirstPlaySceneCircle::onCreate() {
    TheTransform = &gameObject().transform();
    castRay_.Attach(gameObject(), "CastRay");
    Position = TheTransform->position().xy();
    Dir = PrototypeRandom::OnUnitSphereXY();
    Velocity = Dir * Speed;
}

// Reads Position and Dir, so both must be current before the call. A miss keeps the earlier target
// and reflection.
void FirstPlaySceneCircle::Cast() {
    const int n = engine::Physics2D::CircleCast(Position, kRadius, Dir, kCastDistance, kEveryLayerButEight, hits);
    if (n < 1) return;
    const engine::CircleCastHit2D& hit = hits[0];
    _lastCollider = hit.collider;
    castRay_.Draw(Position, Dir * hit.distance, Trelix6::PrototypeDebugRay::kRed, 0.1f);
    MoveTargetPosition = hit.centroid;
    MoveTargetReflect = engine::Vector2::reflect(Dir, hit.normal).normalized();
}

void FirstPlaySceneCircle::update() {
    castRay_.Tick();
    if (!started_) {
        // The first cast waits for the first frame, when every collider of the scene is in place.
        started_ = true;
        engine::Physics2D::SyncTransforms();
        Cast();
    }
    Velocity = Dir * Speed;
    const engine::Vector2 next = Position + Velocity * engine::Engine::get().clock().smoothDeltaTime;
    const engine::Vector2 before = (MoveTargetPosition - Position).normalized();
    const engine::Vector2 after = (MoveTargetPosition - next).normalized();
    // Passing the target flips the direction towards it: with the target 0.05 ahead and a step of
    // 0.1, before is (1, 0), after is (-1, 0) and the dot product is -1. The rest of the step is
    // dropped.
    if (engine::Vector2::dot(after, before) <= 0.0f) {
        Position = MoveTargetPosition;
        PrevDir = Dir;
        Dir = MoveTargetReflect;
        Cast();
    } else {
        Position = next;
    }
    TheTransform->setPosition({Position.x, Position.y, TheTransform->position().z});
}

// Unlike update, this casts on every call and keeps its contact in lastHit and lastRef, though it
// shares Position, Dir and hits with update.
void FirstPlaySceneCircle::UpdateByPlaneSnap() {
    const int n = engine::Physics2D::CircleCast(Position, radius, Dir, kSnapCastDistance, kEveryLayerButEight, hits);
    if (n > 0 && hits[0].collider && hits[0].collider != lastCollider.get()) {
        lastHit = hits[0];
        lastRef = engine::Vector2::reflect(Dir, lastHit.normal).normalized();
        lastCollider = lastHit.collider;
        isLastHitUsed = false;
    }
    Position += Dir * (Speed * engine::Time::deltaTime());
    const engine::Vector2 leading = Position + Dir * radius;
    if (lastHit.collider && !isLastHitUsed && engine::Vector2::dot(leading - lastHit.point, lastHit.normal) <= 0.0f) {
        Position = lastHit.point + lastHit.normal * radius;
        Dir = lastRef;
        isLastHitUsed = true;
        lastCollider.reset();
    }
    TheTransform->setPosition({Position.x, Position.y, TheTransform->position().z});
}
