/*
 * Moves a ball along precomputed legs, where RayCast chooses the next contact and takeHit turns it
 * into a target and a reflected direction. update flies towards TargetPoint and, on reaching or
 * passing it, lands, takes ReflectDir and casts again. _lastHitCollider carries over from leg to
 * leg so that the surface just left is not chosen again.
 */
#include "devtools/prototypes/FirstPlaySceneNewBall.h"

#include "devtools/prototypes/PrototypeRandom.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/colliders/Physics2D.h"

void FirstPlaySceneNewBall::onCreate() {
    _sb.reserve(kTextCapacity);
    castRay_.Attach(gameObject(), "CastRay");
    Dir = PrototypeRandom::OnUnitSphereXY();
    Point = gameObject().transform().position().xy();
}

// Keeps Point equal to the object's position, since the next cast starts from Point; z is left
// alone.
void FirstPlaySceneNewBall::moveTo(engine::Vector2 p) {
    Point = p;
    engine::Transform& t = gameObject().transform();
    t.setPosition({p.x, p.y, t.position().z});
}

// ReflectDir is derived from Dir, so Dir must already hold the direction of the cast that found
// this hit.
void FirstPlaySceneNewBall::takeHit(const engine::CircleCastHit2D& hit) {
    _lastHitCollider = hit.collider;
    HitNormal = hit.normal;
    HitPoint = hit.point;
    TargetPoint = hit.centroid;
    DebugPoint = hit.centroid;
    ReflectDir = engine::Vector2::reflect(Dir, HitNormal).normalized();
    castRay_.Draw(Point, TargetPoint - Point, Trelix6::PrototypeDebugRay::kRed, 0.1f);
}

void FirstPlaySceneNewBall::RayCast(bool needStuckCalc) {
    const int n = engine::Physics2D::CircleCast(Point, kRadius, Dir, kCastDistance, kLayerMask, _castHitCache);
    // Only the first n cache entries belong to this cast; the rest may be left from earlier ones.
    _castHitList.assign(_castHitCache.begin(), _castHitCache.begin() + n);
    if (needStuckCalc) {
        for (const auto& hit : _castHitList) {
            if (hit.distance > 0.0f) {
                takeHit(hit);
                return;
            }
        }
        return;
    }
    engine::Collider2DComponent* last = _lastHitCollider.get();
    for (std::size_t i = 0; i < _castHitList.size(); ++i) {
        const engine::CircleCastHit2D& hit = _castHitList[i];
        if (hit.collider == last) continue;
        // The last collider must come directly before this hit with an equal centroid. Normals (1,
        // 0) and (0, 1) then give a direction of about (0.71, 0.71).
        if (i > 0 && _castHitList[i - 1].collider == last && _castHitList[i - 1].centroid == hit.centroid) {
            // Two colliders meet where the ball touches: leave along their mean normal.
            moveTo(hit.centroid);
            Dir = (_castHitList[i - 1].normal + hit.normal).normalized();
            // Stuck mode returns before this branch, so the recursion goes one level deep. It
            // skips hits at distance 0, which the ball already touches.
            RayCast(true);
            return;
        }
        takeHit(hit);
        return;
    }
}

void FirstPlaySceneNewBall::update() {
    castRay_.Tick();
    if (!started_) {
        // The first cast waits for the first frame, when every collider of the scene is in place.
        started_ = true;
        engine::Physics2D::SyncTransforms();
        RayCast(false);
    }
    const engine::Vector2 position = gameObject().transform().position().xy();
    const engine::Vector2 next = position + Dir * (Speed * engine::Engine::get().clock().smoothDeltaTime);
    const engine::Vector2 before = (TargetPoint - position).normalized();
    const engine::Vector2 after = (TargetPoint - next).normalized();
    if (engine::Vector2::dot(after, before) <= 0.0f) {
        moveTo(TargetPoint);
        Dir = ReflectDir;
        RayCast(false);
    } else {
        moveTo(next);
    }
}
