/*
 * Keeps one pending contact between frames: a circle cast ahead stores the hit and its mirrored
 * direction, the ball steps on, and the turn waits until the contact plane is reached.
 * isLastHitUsed stops a spent contact from turning the ball twice.
 */
#include "devtools/prototypes/BallMoveTest.h"

#include <span>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/colliders/Physics2D.h"

namespace {

// -257 is ~(1 << 8), so every bit is set but bit 8.
constexpr std::int32_t kEveryLayerButEight = -257;

engine::Vector2 positionOf(const engine::GameObject& go) { return go.transform().position().xy(); }

}  // namespace

void BallMoveTest::onCreate() {
    direction = {1.0f, 1.0f};
    kLayerReflect = kEveryLayerButEight;
    castRay_.Attach(gameObject(), "CastRay");
    reflectRay_.Attach(gameObject(), "ReflectRay");
}

void BallMoveTest::update() {
    castRay_.Tick();
    reflectRay_.Tick();
    engine::Vector2 position = positionOf(gameObject());
    const int n = engine::Physics2D::CircleCast(position, radius, direction, kCastDistance, kLayerReflect, hits);
    if (n > 0 && hits[0].collider && hits[0].collider != lastCollider.get()) {
        castRay_.Draw(position, direction * hits[0].distance, Trelix6::PrototypeDebugRay::kYellow, 0.0f);
        lastHit = hits[0];
        lastRef = engine::Vector2::reflect(direction, lastHit.normal).normalized();
        lastCollider = lastHit.collider;
        reflectRay_.Draw(lastHit.point, lastRef * 10.0f, Trelix6::PrototypeDebugRay::kRed, 1.0f);
        isLastHitUsed = false;
    }

    position += direction * (speed * engine::Time::deltaTime());

    const engine::Vector2 leading = position + direction * radius;
    // The dot product is the leading point's signed distance from the wall: with normal (0, -1) at
    // y = 5, a point at y = 5.1 gives -0.1 and triggers the snap.
    if (lastHit.collider && !isLastHitUsed && engine::Vector2::dot(leading - lastHit.point, lastHit.normal) <= 0.0f) {
        position = lastHit.point + lastHit.normal * radius;
        direction = lastRef;
        isLastHitUsed = true;
        // Forgetting the collider lets the next cast accept it again.
        lastCollider.reset();
    }
    gameObject().transform().setPosition({position.x, position.y, gameObject().transform().position().z});
}
