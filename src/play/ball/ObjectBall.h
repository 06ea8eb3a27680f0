#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/tables/BallData.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/base/Color.h"
#include "engine/base/Vector2.h"
#include "engine/colliders/CircleCastHit2D.h"
#include "engine/colliders/Collider2DComponent.h"
#include "engine/pool/ObjectPool.h"
#include "play/core/ReflectCode.h"
#include "play/core/SpriteView.h"

namespace Trelix6 {

class ObjectBrick;
class ObjectPreviewBrick;
class TXWorld;

// One ball of a volley: flies in straight segments from contact to contact, found by its
// own circle casts, and comes back to the launch line. Balls start on a cache line, so the
// fields a frame of flight touches take the first four lines of the ball and no more.
class alignas(64) ObjectBall : public engine::Behaviour {
public:
    enum class State : std::int32_t { Ready = 0, Shooting = 1, Return = 2, Gather = 3 };
    static constexpr float kCastDistance = 9999.0f;

    // What a frame of flight reads and writes comes first, together: its sprite's spin, the
    // flight state, then the contact; what only a few frames read comes after.
    SpriteView TheRenderer;

private:
    State state_ = State::Ready;
    float btTimeData_ = 0.0f;
    bool isImpactBallState_ = false;

public:
    bool BeganImpactBall = false;
    engine::Vector2 Direction;
    float Speed = 0.0f;
    engine::Vector2 MoveTargetPoint;
    float RotateVelocity = 0.0f;
    engine::Vector2 ReflectDir;
    float Radius = 0.1f;
    std::int32_t AttackPoint = 1;  // read by every brick the ball hits

private:
    BallReflectType reflectType_{};  // of ballData_, read at every contact
    engine::WeakRef<engine::Collider2DComponent> lastHitCollider_;
    // The second collider of a corner contact (touched at the same centre), if any, and
    // both colliders' normals there.
    engine::WeakRef<engine::Collider2DComponent> cornerCollider_;
    engine::Vector2 hitNormal_;
    engine::Vector2 cornerNormal_;
    TXWorld* world_ = nullptr;

public:
    long long LastEnterShootingFrameCount = 0;
    float ReturnVelocity = 0.0f;
    std::vector<engine::WeakRef<engine::ParticleSystem>> EffImpacts;
    engine::WeakRef<ObjectBrick> TheRotatorBrick;
    engine::Color BallColor = engine::Color::white();

    void SetWorld(TXWorld* world) { world_ = world; }
    void SetPool(engine::ObjectPool* pool) { pool_ = pool; }

    void Init(float aSpeed, const BallData& aBallData);
    void Shooting(engine::Vector2 initDir);
    void ChangeGatherState();
    void ActivateImpactBall(bool isActive);
    // A lightning outline around the brick of a grid cell.
    static void DoLightningPolyEff(TXWorld& world, int gridX, int gridY, float duration);

    State TheState() const { return state_; }
    bool IsImpactBallState() const { return isImpactBallState_; }
    const BallData& TheBallData() const { return ballData_; }
    engine::Collider2DComponent* LastHitCollider() const { return lastHitCollider_.live(); }
    engine::Vector2 Position() const;

    void update() override;

private:
    void actEnterReadyState();
    void actEnterShootingState();
    void actEnterReturnState();
    void actEnterGatherState();
    // The frame of flight: its usual case inline in update(), which then saves no registers
    // (whatever it calls is its last act); the rest, and the contact path, out of line.
    inline void flightStep(float dt);
    [[gnu::noinline]] void updateOtherwise();
    [[gnu::noinline]] void BT_ShootingState();
    [[gnu::noinline]] void flyThroughParents(float step);
    [[gnu::noinline]] void moveOrArrive(engine::Vector2 here, engine::Vector2 next, float step);
    [[gnu::noinline]] void arriveAtTarget(engine::Vector2 here, engine::Vector2 next, float step);
    void BT_HomeState(bool gathering);
    void CastBricks(bool needStuckCalc);
    void castWithoutLast();
    bool castOnce(bool needStuckCalc);
    inline bool castFrom(engine::Vector2 origin, engine::Collider2DComponent* last);
    bool leaveMeetingPoint(int hitIndex);
    inline void noteCorner(int found, int hits, const engine::Collider2DComponent* last);
    inline void applyHit(const engine::CircleCastHit2D& hit);
    bool followAnswer(ReflectCode answer, engine::Vector2 next);
    bool previewPasses(engine::Collider2DComponent& c, bool switchedOffBrick);
    inline void reflect(float step, engine::Vector2 here, engine::Collider2DComponent* last);
    bool leaveCorner();
    void passThrough(engine::Vector2 next);
    void moveTo(engine::Vector2 p);
    void setAlpha(float a);
    void arriveHome();
    void returnToPool();
    void impactRing(ObjectBrick& brick);
    engine::Transform& placement() const;

    engine::WeakRef<engine::ObjectPool> pool_;
    BallData ballData_;
    std::vector<std::int32_t> ringCells_;
};

}  // namespace Trelix6
