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
#include "play/core/SpriteView.h"

namespace Trelix6 {

class ObjectBrick;
class TXWorld;

// One ball of a volley: flies in straight segments from contact to contact, found by its
// own circle casts, and comes back to the launch line.
class ObjectBall : public engine::Behaviour {
public:
    enum class State : std::int32_t { Ready = 0, Shooting = 1, Return = 2, Gather = 3 };
    static constexpr float kCastDistance = 9999.0f;

    SpriteView TheRenderer;
    std::int32_t AttackPoint = 1;
    float Radius = 0.1f;
    engine::Vector2 ReflectDir;
    std::vector<engine::WeakRef<engine::ParticleSystem>> EffImpacts;
    engine::WeakRef<ObjectBrick> TheRotatorBrick;
    engine::Vector2 Direction;
    float Speed = 0.0f;
    engine::Vector2 MoveTargetPoint;
    float ReturnVelocity = 0.0f;
    float RotateVelocity = 0.0f;
    bool BeganImpactBall = false;
    engine::Color BallColor = engine::Color::white();
    long long LastEnterShootingFrameCount = 0;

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
    void BT_ShootingState();
    void BT_HomeState(bool gathering);
    void CastBricks(bool needStuckCalc);
    bool castOnce(bool needStuckCalc);
    void applyHit(const engine::CircleCastHit2D& hit);
    void reachTarget(engine::Vector2 next, float step);
    void reflect(float step);
    void passThrough(engine::Vector2 next);
    void moveTo(engine::Vector2 p);
    void setAlpha(float a);
    void arriveHome();
    void returnToPool();
    void impactRing(ObjectBrick& brick);

    TXWorld* world_ = nullptr;
    engine::WeakRef<engine::ObjectPool> pool_;
    State state_ = State::Ready;
    BallData ballData_;
    bool isImpactBallState_ = false;
    engine::WeakRef<engine::Collider2DComponent> lastHitCollider_;
    engine::Vector2 hitNormal_;
    // The second collider of a corner contact (touched at the same centre), if any.
    engine::WeakRef<engine::Collider2DComponent> cornerCollider_;
    engine::Vector2 cornerNormal_;
    std::array<engine::CircleCastHit2D, 16> castHitCache_{};
    float btTimeData_ = 0.0f;
    std::vector<std::int32_t> ringCells_;
};

}  // namespace Trelix6
