#include "play/ball/ObjectBall.h"

#include <span>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ObjectSlots.h"
#include "engine/Transform.h"
#include "engine/base/BranchFree.h"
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
// other parents. Preview bricks are looked up apart: only colliders without a brick ask.
struct ContactOwner {
    engine::WeakRef<engine::Collider2DComponent> collider;
    engine::WeakRef<ObjectBrick> brick;
    engine::WeakRef<ObjectPreviewBrick> preview;  // asked for only where there is no brick
};

// At namespace scope, so a contact does not ask whether they are made yet. The table's start
// and length are kept apart from the vector that owns it, so that a contact reads them as they
// are rather than working the length out of the vector's two ends.
std::vector<ContactOwner> contactOwnerStore;
ContactOwner* contactOwners = nullptr;
std::size_t contactOwnerCount = 0;

// `ref` is the ball's live reference to c; an entry taken from an identical reference is c's.
const ContactOwner& ownerOf(engine::Collider2DComponent& c, const engine::WeakRef<engine::Collider2DComponent>& ref) {
    const std::size_t at = c.lifeSlot();
    if (at >= contactOwnerCount) [[unlikely]] {
        contactOwnerStore.resize(std::max(at + 1, contactOwnerCount * 2));
        contactOwners = contactOwnerStore.data();
        contactOwnerCount = contactOwnerStore.size();
    }
    ContactOwner& slot = contactOwners[at];
    // An entry is only ever made under its collider's slot, so its word alone tells whether
    // it was made for this life of the slot, that is for c.
    if (!slot.collider.identicalInSlot(ref)) [[unlikely]] {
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
// A ball in a full board meets a collider nearly every frame, so the frame, the contact, the
// reflection, the cast that follows and the hit it finds run as one path (update); what is
// rare there (answers other than a reflection, corners, failed casts) has functions of its own.

void ObjectBall::CastBricks(bool needStuckCalc) {
    if (castOnce(needStuckCalc)) return;
    castWithoutLast();
}

void ObjectBall::castWithoutLast() {
    lastHitCollider_.reset();
    if (castOnce(false)) return;
    // Nothing around the ball at all: it is outside the board; bring it home so the
    // volley can still end.
    engine::Log::error("ObjectBall: no collider around the ball; sending it home");
    ChangeGatherState();
}

bool ObjectBall::castOnce(bool needStuckCalc) {
    cornerCollider_.reset();
    if (!needStuckCalc) return castFrom(Position(), lastHitCollider_.get());
    if (IsApproximatelyZero(Direction.x) && IsApproximatelyZero(Direction.y)) Direction = {0.0f, 1.0f};
    // The stuck cast may have to pass several overlaps and takes the whole buffer.
    const Vector2 origin = Position();
    const engine::Collider2DComponent* last = lastHitCollider_.get();
    // It is decided by its first hit ahead of the overlaps; it need not look farther.
    const int n = engine::Physics2D::CircleCastUntilFirstAhead(origin, Radius, Direction, kCastDistance,
                                                               Constant::CastBrickLayerMask, castHitCache);
    int found = -1;
    for (int i = 0; i < n; ++i)
        if (castHitCache[i].distance > 0.0f) {
            found = i;
            break;
        }
    if (found < 0) {
        engine::Log::error(castFailureText(true, n));
        return false;
    }
    applyHit(castHitCache[found]);
    noteCorner(found, n, last);
    return true;
}

// The cast of a ball that flies on from `origin`, where it stands, having left `last`.
[[gnu::always_inline]] inline bool ObjectBall::castFrom(Vector2 origin, engine::Collider2DComponent* last) {
    if (IsApproximatelyZero(Direction.x) && IsApproximatelyZero(Direction.y)) [[unlikely]]
        Direction = {0.0f, 1.0f};
    // A normal cast decides on its first three hits: the collider just left (one collider
    // has at most one hit), the next contact and a second collider touched at the same spot;
    // asking for no more keeps the query's grid walk short, and it need not look past the
    // first hit beyond the collider just left (and hits at the same spot).
    const int n = engine::Physics2D::CircleCastUntilFirst(origin, Radius, Direction, kCastDistance,
                                                          Constant::CastBrickLayerMask,
                                                          std::span(castHitCache).first(3), last);
    int found = -1;
    bool skippedBefore = false;
    for (int i = 0; i < n; ++i) {
        if (castHitCache[i].collider == last) {
            skippedBefore = true;
            continue;
        }
        if (skippedBefore && i > 0 && castHitCache[i - 1].collider == last &&
            castHitCache[i - 1].centroid == castHitCache[i].centroid) [[unlikely]]
            return leaveMeetingPoint(i);
        found = i;
        break;
    }
    if (found < 0) [[unlikely]] {
        engine::Log::error(castFailureText(false, n));
        return false;
    }
    applyHit(castHitCache[found]);
    noteCorner(found, n, last);
    return true;
}

[[gnu::always_inline]] inline void ObjectBall::noteCorner(int found, int n, const engine::Collider2DComponent* last) {
    // A second collider touched at the same centre: the contact is a corner. Only a contact
    // the ball flies into counts; a ball standing in two colliders already (distance 0)
    // would be sent to the spot it stands on, frame after frame, and never move again.
    const int partner = found + 1;
    if (partner < n && castHitCache[found].distance > 0.0f && castHitCache[partner].collider != last &&
        castHitCache[partner].collider != castHitCache[found].collider &&
        castHitCache[partner].centroid == castHitCache[found].centroid) [[unlikely]] {
        // The corner's way out is the mean of both normals; only a corner reads them.
        hitNormal_ = castHitCache[found].normal;
        cornerCollider_ = castHitCache[partner].collider;
        cornerNormal_ = castHitCache[partner].normal;
    }
}

bool ObjectBall::leaveMeetingPoint(int i) {
    // Two colliders meet where the ball touches: leave along their mean normal.
    moveTo(castHitCache[i].centroid);
    Direction = (castHitCache[i - 1].normal + castHitCache[i].normal).normalized();
    return castOnce(true);
}

[[gnu::always_inline]] inline void ObjectBall::applyHit(const engine::CircleCastHit2D& hit) {
    lastHitCollider_ = hit.collider;
    MoveTargetPoint = hit.centroid;
    const Vector2 n = hit.normal;
    // Worked out in a local and stored once: a store to the ball could be read back by the
    // loads in between, as far as the compiler knows.
    Vector2 mirrored = (Direction - n * (2.0f * Vector2::dot(Direction, n))).normalized();
    if (reflectType_ == BallReflectType::Random && hit.collider &&
        hit.collider->gameObject().layer() != Constant::LayerSideUpBound) [[unlikely]] {
        const float angle = world_ ? world_->BallShootingParam().ReflectRandomAngle : 0.0f;
        mirrored = Vector2::rotate(mirrored, angle);
    } else {
        const float side = n.x * mirrored.y - n.y * mirrored.x;
        mirrored = turned(mirrored, side < 0.0f ? kNudgeTurns.clockwise : kNudgeTurns.counterClockwise);
    }
    ReflectDir = mirrored;
    RotateVelocity = n.x > 0.0f ? -Constant::ReflectRotateVelocity : Constant::ReflectRotateVelocity;
}

// --- Flight --------------------------------------------------------------------------------

void ObjectBall::update() {
    const float dt = engine::Time::deltaTime();
    btTimeData_ = dt;
    if (state_ == State::Shooting && !isImpactBallState_) [[likely]] {
        flightStep(dt);
        return;
    }
    updateOtherwise();
}

void ObjectBall::updateOtherwise() {
    if (state_ == State::Shooting)
        BT_ShootingState();
    else if (state_ == State::Return)
        BT_HomeState(false);
    else if (state_ == State::Gather)
        BT_HomeState(true);
}

// A ball in flight with nothing else to do this frame: it turns and moves on, and where its
// placement needs no parent and the quick tests tell whether it arrives (most frames), this
// is all of it. Everything else is handed on as the last act.
[[gnu::always_inline]] inline void ObjectBall::flightStep(float dt) {
    TheRenderer.LocalRotation += RotateVelocity * dt;
    const float step = Speed * dt;
    engine::Transform& at = placement();
    if (!at.placedDirectly()) [[unlikely]] {
        flyThroughParents(step);
        return;
    }
    const Vector2 pos = at.position().xy();
    const Vector2 next = pos + Direction * step;
    switch (QuickReachedTarget(pos, next, MoveTargetPoint)) {
        case QuickReach::No: at.setPosition({next.x, next.y, 0.0f}); return;
        case QuickReach::Yes: arriveAtTarget(pos, next, step); return;
        case QuickReach::Unsure: moveOrArrive(pos, next, step); return;
    }
}

void ObjectBall::BT_ShootingState() {
    if (isImpactBallState_ && !BeganImpactBall && engine::Time::frameCount() == LastEnterShootingFrameCount + 1) {
        BeganImpactBall = true;
        for (auto& ps : EffImpacts)
            if (ps.get()) ps->setEmissionEnabled(true);
    }
    TheRenderer.LocalRotation += RotateVelocity * btTimeData_;
    flyThroughParents(Speed * btTimeData_);
}

void ObjectBall::flyThroughParents(float step) {
    const Vector2 pos = Position();
    moveOrArrive(pos, pos + Direction * step, step);
}

void ObjectBall::moveOrArrive(Vector2 here, Vector2 next, float step) {
    if (!ReachedTarget(here, next, MoveTargetPoint)) {
        moveTo(next);
        return;
    }
    arriveAtTarget(here, next, step);
}

void ObjectBall::arriveAtTarget(Vector2 here, Vector2 next, float step) {
    // A collider destroyed earlier in this frame still stands until the frame ends.
    engine::Collider2DComponent* c = lastHitCollider_.get();
    if (!c) [[unlikely]] {
        passThrough(next);
        return;
    }
    engine::GameObject& go = c->gameObject();
    const int layer = go.layer();
    if (layer == Constant::LayerReturnBound && engine::Time::frameCount() > LastEnterShootingFrameCount + 5)
        [[unlikely]] {
        actEnterReturnState();
        return;
    }
    const ContactOwner& owner = ownerOf(*c, lastHitCollider_);
    ObjectBrick* brick = owner.brick.get();
    const bool hasPreview = !owner.preview.empty();
    // Whether code other than the ball's ran since `here` and `c` were read; what it did is
    // told by the count of placement changes (every move of any object takes a stamp) and
    // the count of ended lives (the only events that turn a reference null).
    bool answered = true;
    const std::uint64_t movesBefore = engine::Transform::lastStamp();
    const std::uint64_t endsBefore = engine::ObjectSlots::lifeEnds();
    if (brick && c->enabled() && go.activeInHierarchy()) {
        std::int32_t code = ToInt(ReflectCode::Reflect);
        brick->OnBallContact(*this, code);
        if (isImpactBallState_ && world_) impactRing(*brick);
        const ReflectCode answer = ToReflectCode(code);
        if (answer != ReflectCode::Reflect && followAnswer(answer, next)) [[unlikely]]
            return;
    } else if (layer == Constant::LayerItemIronBlock) {
        if (world_ && world_->Context().Services) world_->Context().Services->PlaySFX(Constant::AudEffID_BrickIron);
    } else if (brick || hasPreview) {
        if (previewPasses(*c, brick != nullptr)) {
            passThrough(next);
            return;
        }
    } else {
        answered = false;
    }
    if (answered) {
        if (engine::Transform::lastStamp() != movesBefore) [[unlikely]]
            here = Position();
        if (engine::ObjectSlots::lifeEnds() != endsBefore) [[unlikely]]
            c = lastHitCollider_.get();
    }
    reflect(step, here, c);
}

bool ObjectBall::followAnswer(ReflectCode answer, Vector2 next) {
    switch (answer) {
        case ReflectCode::Pass: passThrough(next); return true;
        case ReflectCode::Fan:
            Direction = Vector2::rotate(Vector2::up(), Selector::RandomRange(-Constant::BrickFanUpAngleRange,
                                                                             Constant::BrickFanUpAngleRange));
            moveTo(MoveTargetPoint);
            CastBricks(false);
            return true;
        case ReflectCode::Warp: {
            ObjectBrick* exit = world_ ? world_->WarpExitBrickInst() : nullptr;
            if (!exit) {
                passThrough(next);
                return true;
            }
            moveTo(exit->transform().position().xy());
            Direction = Vector2::rotate(Direction, Constant::ReflectThresholdsAngle);
            CastBricks(false);
            return true;
        }
        case ReflectCode::Rotator: {
            ObjectBrick* rotator = TheRotatorBrick.live();
            if (!rotator || rotator->TheRenderers.size() < 2) return false;
            float angle = std::fmod(rotator->TheRenderers[1].LocalRotation, 360.0f);
            if (angle < 0.0f) angle += 360.0f;
            Direction = Vector2::rotate(Vector2::up(), angle);
            moveTo(rotator->transform().position().xy());
            CastBricks(false);
            return true;
        }
        case ReflectCode::Reflect: break;
    }
    return false;
}

bool ObjectBall::previewPasses(engine::Collider2DComponent& c, bool switchedOffBrick) {
    std::int32_t code = ToInt(ReflectCode::Reflect);
    // ownerOf has answered for c in this contact.
    ObjectPreviewBrick* preview = switchedOffBrick ? c.gameObject().getComponentInParent<ObjectPreviewBrick>()
                                                   : contactOwners[c.lifeSlot()].preview.get();
    if (preview) preview->OnBallContact(*this, code);
    return ToReflectCode(code) == ReflectCode::Pass;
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

// The ball, standing at `here` and having met `last`, mirrors off it and flies on.
[[gnu::always_inline]] inline void ObjectBall::reflect(float step, Vector2 here, engine::Collider2DComponent* last) {
    if (!cornerCollider_.empty() && leaveCorner()) [[unlikely]]
        return;
    Direction = ReflectDir;
    const float rest = engine::positivePart(step - (MoveTargetPoint - here).magnitude());
    const Vector2 p = MoveTargetPoint + Direction * rest;
    // The cast starts where the ball now stands, as its placement reads it.
    if (!castFrom(placement().setPositionAndRead({p.x, p.y, 0.0f}).xy(), last)) [[unlikely]]
        castWithoutLast();
}

bool ObjectBall::leaveCorner() {
    engine::Collider2DComponent* corner = cornerCollider_.get();
    cornerCollider_.reset();
    if (!corner) return false;
    const Vector2 out = (hitNormal_ + cornerNormal_).normalized();
    if (out == Vector2::zero()) return false;
    // Two colliders meet where the ball touches: mirroring off one would carry it into the
    // other, so it leaves the corner along their mean normal.
    moveTo(MoveTargetPoint);
    Direction = out;
    CastBricks(true);
    return true;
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
