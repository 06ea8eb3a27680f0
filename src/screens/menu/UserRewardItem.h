#pragma once

#include <array>
#include <functional>
#include <memory>

#include "data/save/PackedUnifiedInventoryItem.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/pool/ObjectPool.h"
#include "engine/base/Vector3.h"

namespace engine {

}

namespace Trelix6 {

// One fly-in icon: it pops out of its start point with a random sideways kick, falls
// under gravity while it grows, then flies straight at its target, shrinking as it nears
// it, and on arrival runs its done action and goes back to its pool. The motion runs in
// fixed steps of game time; the drawing interpolates between them every frame.
class UserRewardItem : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "UserRewardItem";
    static constexpr float kFixedStep = 0.02f;
    static constexpr float kDefaultTimeScale = 1.2f;
    static constexpr float kBurstSeconds = 0.7f;  // before the time scale
    // The overlay canvas places widgets at reference pixels; the motion is in world units.
    static constexpr float kPixelsPerUnit = 100.0f;

    enum class Phase { Burst = 0, Homing = 1 };
    using DoneAction = std::function<void(engine::Vector3 target)>;

    // Children: 0 the gold picture, 1 the game-item picture (its child 1 carries the sprite).
    std::array<engine::WeakRef<engine::GameObject>, 2> RewardIconRoots;

    static void SetTimeScale(float scale) { timeScale_ = scale; }
    static float TimeScale() { return timeScale_; }

    // fromPos and targetPos are world positions (reference pixels on the overlay canvas).
    void Open(engine::Vector3 fromPos, engine::Vector3 targetPos, std::shared_ptr<PackedUnifiedInventoryItem> item,
              DoneAction onComplete);
    void SetPool(engine::ObjectPool* pool) { pool_ = pool; }

    Phase CurrentPhase() const { return phase_; }
    bool Running() const { return running_; }

    void onCreate() override;
    void onEnable() override;
    void onDisable() override { running_ = false; }
    void update() override;

private:
    void Step(float dt);
    void Display(float dt);
    void ShowPicture();
    void Arrive();
    void Place(engine::Vector3 unitsPos, float scale);

    static inline float timeScale_ = kDefaultTimeScale;

    std::shared_ptr<PackedUnifiedInventoryItem> item_;
    engine::Vector3 position_{}, velocity_{}, momentum_{}, target_{}, direction_{};
    Phase phase_ = Phase::Burst;
    bool homingStarted_ = false;
    DoneAction onComplete_;
    engine::WeakRef<engine::ObjectPool> pool_;
    bool running_ = false;
    bool firstDisplay_ = true;
    float accumulator_ = 0.0f;
    float clock_ = 0.0f;
    float startDistance_ = 0.0f;
};

}  // namespace Trelix6
