#include "play/ball/ObjectBall.h"

#include <span>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/colliders/BoxCollider2D.h"
#include "engine/colliders/EdgeCollider2D.h"
#include "engine/colliders/Physics2D.h"
#include "engine/colliders/PolygonCollider2D.h"
#include "framework/randomize/Selector.h"
#include "play/ball/TargetReach.h"
#include "play/brick/ObjectBrick.h"
#include "play/brick/ObjectPreviewBrick.h"
#include "play/core/Constant.h"
#include "play/core/ReflectCode.h"
#include "play/effects/LightningPolyEffect.h"
#include "play/world/TXWorld.h"

namespace Trelix6 {

using engine::Vector2;
using Net::Orvane::Randomize::Selector;

namespace {

bool approximatelyZero(float v) { return engine::Mathf::approximately(v, 0.0f); }

// The nudge that turns every mirrored heading 0.05 degrees off the normal, as the cosine and
// sine of either way, worked out once instead of at every contact. The angle is read at run
// time so the turn is exactly the one Vector2::rotate makes.
struct NudgeTurns {
    Vector2 counterClockwise;
    Vector2 clockwise;
};

NudgeTurns makeNudgeTurns() {
    volatile float degrees = Constant::ReflectThresholdsAngle;
    const float a = degrees;
    return NudgeTurns{Vector2::rotate({1.0f, 0.0f}, a), Vector2::rotate({1.0f, 0.0f}, -a)};
}

// Set up with the program, so a contact does not ask whether it is made yet.
const NudgeTurns kNudgeTurns = makeNudgeTurns();

// v turned by the angle whose cosine and sine are turn.x and turn.y, as Vector2::rotate does.
Vector2 turned(Vector2 v, Vector2 turn) { return {v.x * turn.x - v.y * turn.y, v.x * turn.y + v.y * turn.x}; }

// The logged text of a cast that found no usable hit, made once per case: a ball wedged
// between two colliders may fail every frame, and that must not cost an allocation.
std::string_view castFailureText(bool stuck, int hits) {
    static const auto texts = [] {
        std::array<std::array<std::string, 17>, 2> t;
        for (int mode = 0; mode < 2; ++mode)
            for (int n = 0; n <= 16; ++n)
                t[mode][n] = std::string(mode ? "CastBricks(stuck)" : "CastBricks") + " hits " + std::to_string(n) +
                             "\n'-1 == foundHitIndex'";
        return t;
    }();
    return texts[stuck ? 1 : 0][static_cast<std::size_t>(std::clamp(hits, 0, 16))];
}

// What answers a contact with a collider: the nearest brick (or menu preview brick) up its
// parents. Balls meet the same few colliders over and over and the search through the
// components is dear, so the answers are remembered per collider, under the collider's object
// slot (no two living colliders share one); bricks and their colliders are never moved to
// other parents.
struct ContactOwner {
    engine::WeakRef<engine::Collider2DComponent> collider;
    engine::WeakRef<ObjectBrick> brick;
    engine::WeakRef<ObjectPreviewBrick> preview;
};

const ContactOwner& ownerOf(engine::Collider2DComponent& c) {
    static std::vector<ContactOwner> memo;
    const std::size_t at = c.lifeSlot();
    if (at >= memo.size()) memo.resize(std::max(at + 1, memo.size() * 2));
    ContactOwner& slot = memo[at];
    if (slot.collider.get() != &c) {
        slot.collider = &c;
        slot.brick = c.gameObject().getComponentInParent<ObjectBrick>();
        slot.preview = slot.brick ? nullptr : c.gameObject().getComponentInParent<ObjectPreviewBrick>();
    }
    return slot;
}

// The hits of one cast. Every ball casts on the main thread, one cast at a time, and reads
// the hits before it casts again, so one buffer serves them all and stays in the cache.
std::array<engine::CircleCastHit2D, 16> castHitCache;

}  // namespace

engine::Transform& ObjectBall::placement() const { return gameObject().transform(); }

Vector2 ObjectBall::Position() const { return placement().position().xy(); }

void ObjectBall::moveTo(Vector2 p) { placement().setPosition({p.x, p.y, 0.0f}); }

void ObjectBall::setAlpha(float a) {
    TheRenderer.TheColor = BallColor;
    TheRenderer.TheColor.a = a;
}

void ObjectBall::Init(float aSpeed, const BallData& aBallData) {
    ActivateImpactBall(false);
    ballData_ = aBallData;
    reflectType_ = aBallData.TheBallReflectType;
    BeganImpactBall = false;
    Speed = aSpeed;
    Radius = aBallData.Size / 200.0f;
    actEnterReadyState();
    TheRenderer.LocalRotation = 0.0f;
}

void ObjectBall::Shooting(Vector2 initDir) {
    if (!enabled()) return;
    Direction = initDir;
    actEnterShootingState();
}

void ObjectBall::ActivateImpactBall(bool isActive) {
    isImpactBallState_ = isActive;
    if (isActive) return;
    BeganImpactBall = false;
    for (auto& ps : EffImpacts)
        if (ps.get()) ps->setEmissionEnabled(false);
}

void ObjectBall::actEnterReadyState() {
    lastHitCollider_.reset();
    cornerCollider_.reset();
    TheRenderer.Enabled = false;
    if (isImpactBallState_) ActivateImpactBall(false);
    state_ = State::Ready;
}

void ObjectBall::actEnterShootingState() {
    TheRenderer.Enabled = true;
    setAlpha(1.0f);
    LastEnterShootingFrameCount = engine::Time::frameCount();
    if (world_ && world_->Context().Host && world_->Context().Host->ImpactBallState()) isImpactBallState_ = true;
    state_ = State::Shooting;
    CastBricks(false);
}

// --- Casting -------------------------------------------------------------------------------

void ObjectBall::CastBricks(bool needStuckCalc) {
    if (castOnce(needStuckCalc)) return;
    lastHitCollider_.reset();
    if (castOnce(false)) return;
    // Nothing around the ball at all: it is outside the board; bring it home so the
    // volley can still end.
    engine::Log::error("ObjectBall: no collider around the ball; sending it home");
    ChangeGatherState();
}

bool ObjectBall::castOnce(bool needStuckCalc) {
    cornerCollider_.reset();
    if (approximatelyZero(Direction.x) && approximatelyZero(Direction.y)) Direction = {0.0f, 1.0f};
    const Vector2 origin = Position();
    // A normal cast decides on its first three hits: the collider just left (one collider
    // has at most one hit), the next contact and a second collider touched at the same spot;
    // asking for no more keeps the query's grid walk short. The stuck cast may have to pass
    // several overlaps and takes the whole buffer.
    const std::size_t wanted = needStuckCalc ? castHitCache.size() : 3;
    engine::Collider2DComponent* last = lastHitCollider_.get();
    const std::span<engine::CircleCastHit2D> buffer = std::span(castHitCache).first(wanted);
    // A normal cast is decided by its first hit past the collider just left (and hits at the
    // same spot), the stuck cast by its first hit ahead of the overlaps; neither need look farther.
    const int n = needStuckCalc ? engine::Physics2D::CircleCastUntilFirstAhead(origin, Radius, Direction, kCastDistance,
                                                                               Constant::CastBrickLayerMask, buffer)
                                : engine::Physics2D::CircleCastUntilFirst(origin, Radius, Direction, kCastDistance,
                                                                          Constant::CastBrickLayerMask, buffer, last);
    int found = -1;
    if (needStuckCalc) {
        for (int i = 0; i < n; ++i)
            if (castHitCache[i].distance > 0.0f) { found = i; break; }
    } else {
        bool skippedBefore = false;
        for (int i = 0; i < n; ++i) {
            if (castHitCache[i].collider == last) {
                skippedBefore = true;
                continue;
            }
            if (skippedBefore && i > 0 && castHitCache[i - 1].collider == last &&
                castHitCache[i - 1].centroid == castHitCache[i].centroid) {
                // Two colliders meet where the ball touches: leave along their mean normal.
                moveTo(castHitCache[i].centroid);
                Direction = (castHitCache[i - 1].normal + castHitCache[i].normal).normalized();
                return castOnce(true);
            }
            found = i;
            break;
        }
    }
    if (found < 0) {
        engine::Log::error(castFailureText(needStuckCalc, n));
        return false;
    }
    applyHit(castHitCache[found]);
    // A second collider touched at the same centre: the contact is a corner. Only a contact
    // the ball flies into counts; a ball standing in two colliders already (distance 0)
    // would be sent to the spot it stands on, frame after frame, and never move again.
    const int partner = found + 1;
    if (partner < n && castHitCache[found].distance > 0.0f && castHitCache[partner].collider != last &&
        castHitCache[partner].collider != castHitCache[found].collider &&
        castHitCache[partner].centroid == castHitCache[found].centroid) {
        cornerCollider_ = castHitCache[partner].collider;
        cornerNormal_ = castHitCache[partner].normal;
    }
    return true;
}

void ObjectBall::applyHit(const engine::CircleCastHit2D& hit) {
    lastHitCollider_ = hit.collider;
    MoveTargetPoint = hit.centroid;
    const Vector2 n = hit.normal;
    hitNormal_ = n;
    ReflectDir = (Direction - n * (2.0f * Vector2::dot(Direction, n))).normalized();
    auto nudge = [&] {
        const float side = n.x * ReflectDir.y - n.y * ReflectDir.x;
        const NudgeTurns& turns = kNudgeTurns;
        ReflectDir = turned(ReflectDir, side < 0.0f ? turns.clockwise : turns.counterClockwise);
    };
    if (reflectType_ == BallReflectType::Random && hit.collider &&
        hit.collider->gameObject().layer() != Constant::LayerSideUpBound) {
        const float angle = world_ ? world_->BallShootingParam().ReflectRandomAngle : 0.0f;
        ReflectDir = Vector2::rotate(ReflectDir, angle);
    } else {
        nudge();
    }
    RotateVelocity = n.x > 0.0f ? -Constant::ReflectRotateVelocity : Constant::ReflectRotateVelocity;
}

// --- Flight --------------------------------------------------------------------------------

void ObjectBall::update() {
    btTimeData_ = engine::Time::deltaTime();
    switch (state_) {
        case State::Shooting: BT_ShootingState(); break;
        case State::Return: BT_HomeState(false); break;
        case State::Gather: BT_HomeState(true); break;
        default: break;
    }
}

void ObjectBall::BT_ShootingState() {
    const long long frame = engine::Time::frameCount();
    if (isImpactBallState_ && !BeganImpactBall && frame == LastEnterShootingFrameCount + 1) {
        BeganImpactBall = true;
        for (auto& ps : EffImpacts)
            if (ps.get()) ps->setEmissionEnabled(true);
    }
    TheRenderer.LocalRotation += RotateVelocity * btTimeData_;
    const float step = Speed * btTimeData_;
    const Vector2 pos = Position();
    const Vector2 next = pos + Direction * step;
    if (!ReachedTarget(pos, next, MoveTargetPoint)) {
        moveTo(next);
        return;
    }
    reachTarget(next, step);
}

void ObjectBall::reachTarget(Vector2 next, float step) {
    // A collider destroyed earlier in this frame still stands until the frame ends.
    engine::Collider2DComponent* c = lastHitCollider_.get();
    if (!c) {
        passThrough(next);
        return;
    }
    const int layer = c->gameObject().layer();
    if (layer == Constant::LayerReturnBound && engine::Time::frameCount() > LastEnterShootingFrameCount + 5) {
        actEnterReturnState();
        return;
    }
    const ContactOwner& owner = ownerOf(*c);
    ObjectBrick* brick = owner.brick.get();
    if (brick && c->enabled() && c->gameObject().activeInHierarchy()) {
        std::int32_t code = ToInt(ReflectCode::Reflect);
        brick->OnBallContact(*this, code);
        if (isImpactBallState_ && world_) impactRing(*brick);
        switch (ToReflectCode(code)) {
            case ReflectCode::Pass: passThrough(next); return;
            case ReflectCode::Fan:
                Direction = Vector2::rotate(Vector2::up(), Selector::RandomRange(-Constant::BrickFanUpAngleRange,
                                                                                 Constant::BrickFanUpAngleRange));
                moveTo(MoveTargetPoint);
                CastBricks(false);
                return;
            case ReflectCode::Warp: {
                ObjectBrick* exit = world_ ? world_->WarpExitBrickInst() : nullptr;
                if (!exit) {
                    passThrough(next);
                    return;
                }
                moveTo(exit->transform().position().xy());
                Direction = Vector2::rotate(Direction, Constant::ReflectThresholdsAngle);
                CastBricks(false);
                return;
            }
            case ReflectCode::Rotator: {
                ObjectBrick* rotator = TheRotatorBrick.live();
                if (!rotator || rotator->TheRenderers.size() < 2) break;
                float angle = std::fmod(rotator->TheRenderers[1].LocalRotation, 360.0f);
                if (angle < 0.0f) angle += 360.0f;
                Direction = Vector2::rotate(Vector2::up(), angle);
                moveTo(rotator->transform().position().xy());
                CastBricks(false);
                return;
            }
            case ReflectCode::Reflect: break;
        }
        reflect(step);
        return;
    }
    if (layer == Constant::LayerItemIronBlock) {
        if (world_ && world_->Context().Services) world_->Context().Services->PlaySFX(Constant::AudEffID_BrickIron);
        reflect(step);
        return;
    }
    std::int32_t code = ToInt(ReflectCode::Reflect);
    ObjectPreviewBrick* preview = brick ? c->gameObject().getComponentInParent<ObjectPreviewBrick>() : owner.preview.get();
    if (preview) preview->OnBallContact(*this, code);
    if (ToReflectCode(code) == ReflectCode::Pass)
        passThrough(next);
    else
        reflect(step);
}

void ObjectBall::impactRing(ObjectBrick& brick) {
    world_->GetNearBrickGrid(brick.HorzIndex(), brick.VertIndex(), 1, false, ringCells_);
    DoLightningPolyEff(*world_, brick.HorzIndex(), brick.VertIndex(), 0.08f);
    std::int32_t ringCode = 0;
    for (std::int32_t packed : ringCells_) {
        const int x = PackedGridX(packed), y = PackedGridY(packed);
        ObjectBrick* other = world_->BrickAt(x, y);
        if (!other) continue;
        other->OnBallContact(*this, ringCode);
        DoLightningPolyEff(*world_, x, y, 0.08f);
    }
}

void ObjectBall::passThrough(Vector2 next) {
    moveTo(next);
    CastBricks(false);
}

void ObjectBall::reflect(float step) {
    engine::Collider2DComponent* corner = cornerCollider_.get();
    cornerCollider_.reset();
    if (corner) {
        const Vector2 out = (hitNormal_ + cornerNormal_).normalized();
        if (out != Vector2::zero()) {
            // Two colliders meet where the ball touches: mirroring off one would carry it
            // into the other, so it leaves the corner along their mean normal.
            moveTo(MoveTargetPoint);
            Direction = out;
            CastBricks(true);
            return;
        }
    }
    Direction = ReflectDir;
    const float rest = std::max(0.0f, step - (MoveTargetPoint - Position()).magnitude());
    moveTo(MoveTargetPoint + Direction * rest);
    CastBricks(false);
}

// --- Coming home ---------------------------------------------------------------------------

void ObjectBall::actEnterReturnState() {
    IWorldHost* host = world_ ? world_->Context().Host : nullptr;
    if (!host) return;
    if (world_->IsGameState() && world_->BallShootingParam().BallReturnCount == 0) {
        const Vector2 start = host->BallStartPoint();
        const float x = engine::Mathf::clamp(Position().x, -Constant::ReturnBallClampOffsetX,
                                             Constant::ReturnBallClampOffsetX);
        host->SetBallReturnPoint({x, start.y});
        if (engine::GameObject* marker = world_->Context().Scene.FirstBallIndicTrans.get())
            marker->transform().setPosition({x, start.y, 0.0f});
        actEnterReadyState();
        host->OnBallReturn(*this);
        returnToPool();
        return;
    }
    MoveTargetPoint = host->BallReturnPoint();
    Direction = (MoveTargetPoint - Position()).normalized();
    ReturnVelocity = Speed;
    state_ = State::Return;
}

void ObjectBall::ChangeGatherState() { actEnterGatherState(); }

void ObjectBall::actEnterGatherState() {
    IWorldHost* host = world_ ? world_->Context().Host : nullptr;
    MoveTargetPoint = host ? host->BallReturnPoint() : Position();
    Direction = (MoveTargetPoint - Position()).normalized();
    ReturnVelocity = 0.0f;
    state_ = State::Gather;
}

void ObjectBall::BT_HomeState(bool gathering) {
    const Vector2 pos = Position();
    const float d2 = (MoveTargetPoint - pos).sqrMagnitude();
    setAlpha(std::min(d2, Constant::BallCloseReturnPointSqrDist) / Constant::BallCloseReturnPointSqrDist);
    float v;
    if (gathering) {
        ReturnVelocity += Constant::BallGatherGravity * btTimeData_;
        v = ReturnVelocity;
    } else {
        v = ReturnVelocity;
        ReturnVelocity = std::max(Constant::PhysicReturnDamp * v, Constant::PhysicReturnMinSpeed);
    }
    const Vector2 next = pos + Direction * (v * btTimeData_);
    if (!ReachedTarget(pos, next, MoveTargetPoint)) {
        moveTo(next);
        return;
    }
    arriveHome();
}

void ObjectBall::arriveHome() {
    moveTo(MoveTargetPoint);
    setAlpha(0.0f);
    actEnterReadyState();
    if (world_ && world_->Context().Host) world_->Context().Host->OnBallReturn(*this);
    returnToPool();
}

void ObjectBall::returnToPool() {
    engine::ObjectPool* pool = pool_.get();
    if (pool && pool->isSpawned(gameObject())) {
        pool->despawn(gameObject());
        return;
    }
    if (!pool) engine::Engine::get().destroy(gameObject());
}

// --- Lightning outline ---------------------------------------------------------------------

void ObjectBall::DoLightningPolyEff(TXWorld& world, int gridX, int gridY, float duration) {
    ObjectBrick* brick = world.BrickAt(gridX, gridY);
    engine::ObjectPool* pool = world.Context().Scene.EffThunderPolyPool.get();
    if (!brick || !pool || !brick->TheCollider) return;
    std::vector<engine::Vector3> points;
    engine::Collider2DComponent* c = brick->TheCollider;
    const engine::Vector3 at = c->transform().position();
    if (dynamic_cast<engine::BoxCollider2D*>(c)) {
        const engine::Bounds2D b = c->bounds();
        points = {{b.min.x, b.min.y, 0}, {b.min.x, b.max.y, 0}, {b.max.x, b.max.y, 0}, {b.max.x, b.min.y, 0},
                  {b.min.x, b.min.y, 0}};
    } else if (auto* poly = dynamic_cast<engine::PolygonCollider2D*>(c)) {
        for (Vector2 p : poly->points()) points.push_back({p.x + at.x, p.y + at.y, 0});
    } else if (auto* edge = dynamic_cast<engine::EdgeCollider2D*>(c)) {
        const auto& pts = edge->points();
        // Every eleventh point of the first 56, then the last one.
        std::size_t lastTaken = 0;
        for (std::size_t i = 0; i <= 55 && i < pts.size(); i += 11) {
            points.push_back({pts[i].x + at.x, pts[i].y + at.y, 0});
            lastTaken = i;
        }
        if (!pts.empty() && lastTaken != pts.size() - 1)
            points.push_back({pts.back().x + at.x, pts.back().y + at.y, 0});
    } else {
        return;
    }
    auto* fx = pool->spawn<LightningPolyEffect>({0, 0, 0}, 0.0f, nullptr);
    if (!fx) return;
    engine::WeakRef<engine::ObjectPool> poolRef(pool);
    fx->Init(std::move(points), duration, [poolRef](LightningPolyEffect& e) {
        e.DestroyAction = nullptr;
        if (engine::ObjectPool* p = poolRef.get()) p->despawn(e.gameObject());
    }, 0.3f);
}

}  // namespace Trelix6
