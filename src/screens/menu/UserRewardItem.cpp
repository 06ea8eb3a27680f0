/*
 * Moves one reward icon from its start point to its target in two phases. onEnable resets the
 * motion state and draws a random kick, while Open supplies the end points, the item and the done
 * action. From then on update feeds frame time into an accumulator, Step spends it in fixed steps,
 * and Display places the icon. The phases are split between the two: Display ends the burst by its
 * own clock, and Step detects the arrival and calls Arrive. Positions are kept in world units and
 * converted to pixels on the way in and out.
 */
#include "screens/menu/UserRewardItem.h"

#include <cmath>

#include "data/manager/DataManager.h"
#include "data/save/UnifiedInventoryItemType.h"
#include "engine/Engine.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Image.h"
#include "framework/randomize/Selector.h"

namespace Trelix6 {

namespace {

using engine::Vector3;
using Net::Orvane::Randomize::Selector;

constexpr float kGravity = -9.81f;
constexpr float kMass = 0.3f;
constexpr float kHomingPull = 15.0f;
constexpr float kNearZero = 1e-5f;

// Points that coincide give a zero vector, which avoids a division by zero. The dot-product tests
// below then read 0 and treat the target as reached.
Vector3 UnitToward(Vector3 from, Vector3 to) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d <= kNearZero) return {};
    return {dx / d, dy / d, 0.0f};
}

float Distance2D(Vector3 a, Vector3 b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Exponential ease-out from 0.01 to 1.
float EaseScale(float t) { return std::fmax(0.0f, 0.01f + 0.99f * (1.0f - std::pow(2.0f, -10.0f * t))); }

Vector3 ToUnits(Vector3 px) { return {px.x / UserRewardItem::kPixelsPerUnit, px.y / UserRewardItem::kPixelsPerUnit, px.z}; }

}  // namespace

void UserRewardItem::onCreate() {
    engine::GameObject& go = gameObject();
    for (int i = 0; i < 2 && i < go.childCount(); ++i) RewardIconRoots[static_cast<std::size_t>(i)] = go.child(i);
}

void UserRewardItem::onEnable() {
    transform().setLocalScale({0.01f, 0.01f, 1.0f});
    running_ = true;
    firstDisplay_ = true;
    homingStarted_ = false;
    phase_ = Phase::Burst;
    accumulator_ = 0.0f;
    const float side = Selector::RandomRange(0.5f, 1.0f);
    const float sign = Selector::DiceRandom(0.5f) ? 1.0f : -1.0f;
    // Divided by kMass, this is a start speed of 15 to about 18.3 units per second upwards and
    // about 1.7 to 3.3 sideways.
    momentum_ = {side * sign, Selector::RandomRange(4.5f, 5.5f), 0.0f};
    // One step runs at once so that velocity_ belongs to this flight before Display first uses it.
    Step(kFixedStep);
}

void UserRewardItem::Open(Vector3 fromPos, Vector3 targetPos, std::shared_ptr<PackedUnifiedInventoryItem> item,
                          DoneAction onComplete) {
    position_ = ToUnits(fromPos);
    target_ = ToUnits(targetPos);
    item_ = std::move(item);
    onComplete_ = std::move(onComplete);
    phase_ = Phase::Burst;
    // Both pictures are hidden until ShowPicture chooses one, since a reused icon may still show
    // its last reward.
    for (auto& root : RewardIconRoots)
        if (engine::GameObject* r = root.get()) r->setActive(false);
    engine::Engine::get().delayCall(0.0f, [self = engine::WeakRef<UserRewardItem>(this)] {
        if (UserRewardItem* icon = self.get()) icon->ShowPicture();
    }, life());
}

void UserRewardItem::ShowPicture() {
    if (!item_) return;
    if (item_->ItemType == UnifiedInventoryItemType::GameItem) {
        engine::GameObject* root = RewardIconRoots[1].get();
        if (!root) return;
        root->setActive(true);
        engine::GameObject* picture = root->childCount() > 1 ? root->child(1) : nullptr;
        engine::Image* image = picture ? picture->getComponent<engine::Image>() : nullptr;
        if (image && item_->ID && DataManager::HasInstance())
            if (const auto& items = DataManager::Instance().RawItemDataCollection())
                if (const auto* row = items->DataDict.find(*item_->ID); row && *row && (*row)->SpritePath)
                    image->setStyleId(*(*row)->SpritePath);
    } else if (item_->ItemType == UnifiedInventoryItemType::Currency) {
        if (engine::GameObject* root = RewardIconRoots[0].get()) root->setActive(true);
    }
}

void UserRewardItem::Step(float dt) {
    const float s = timeScale_;
    if (phase_ == Phase::Burst) {
        // Gravity goes into the momentum unscaled by mass, so the fall accelerates at 9.81 / 0.3 =
        // 32.7 units per second squared, before the time scale.
        momentum_.y += kGravity * dt * s;
        velocity_ = momentum_ * (1.0f / kMass);
        position_ = position_ + velocity_ * (dt * s);
        return;
    }
    // The first homing step drops the burst's momentum and fixes the direction once, so the flight
    // is a straight line from rest. The arrival test relies on that direction staying unchanged.
    if (!homingStarted_) {
        homingStarted_ = true;
        direction_ = UnitToward(position_, target_);
        momentum_.x = 0.0f;
        momentum_.y = 0.0f;
    }
    momentum_.x += direction_.x * kHomingPull * dt * s;
    momentum_.y += direction_.y * kHomingPull * dt * s;
    velocity_ = momentum_ * (1.0f / kMass);
    const Vector3 next = position_ + velocity_ * (dt * s);
    const Vector3 u = UnitToward(next, target_);
    // Tests the new position before storing it. If the target lies to the right and the step would
    // pass it, u points left, the product is negative and the icon snaps to the target instead of
    // overshooting.
    if (u.x * direction_.x + u.y * direction_.y <= 0.0f) {
        Arrive();
        return;
    }
    position_ = next;
}

void UserRewardItem::Arrive() {
    position_ = target_;
    velocity_ = {};
    running_ = false;
    const Vector3 target{target_.x * kPixelsPerUnit, target_.y * kPixelsPerUnit, target_.z};
    // Moved out and cleared before the call, so the action runs at most once per Open.
    DoneAction done = std::move(onComplete_);
    onComplete_ = {};
    if (done) done(target);
    if (engine::ObjectPool* pool = pool_.get(); pool && pool->isSpawned(gameObject()))
        pool->despawn(gameObject());
    else
        gameObject().setActive(false);
}

void UserRewardItem::update() {
    if (!running_) return;
    const float dt = engine::Time::deltaTime();
    accumulator_ += dt;
    // A frame of 0.05 s runs two steps and leaves about 0.01 s for Display. running_ is tested
    // again because a step may arrive, after which no further step may move the icon.
    while (running_ && accumulator_ >= kFixedStep) {
        accumulator_ -= kFixedStep;
        Step(kFixedStep);
    }
    if (running_) Display(dt);
}

void UserRewardItem::Place(Vector3 units, float scale) {
    transform().setPosition({units.x * kPixelsPerUnit, units.y * kPixelsPerUnit, transform().position().z});
    transform().setLocalScale({scale, scale, 1.0f});
}

void UserRewardItem::Display(float dt) {
    // Draws ahead of the last step by the time not yet spent; position_ itself stays untouched.
    const Vector3 drawn{position_.x + velocity_.x * accumulator_, position_.y + velocity_.y * accumulator_, position_.z};
    if (phase_ == Phase::Burst) {
        if (firstDisplay_) {
            firstDisplay_ = false;
            // Starting one frame below zero makes t negative at first, for which EaseScale clamps
            // to 0, so the icon's first drawn frame has no size.
            clock_ = -dt;
        }
        const float t = clock_ / (kBurstSeconds / timeScale_);
        clock_ += dt;
        if (t <= 1.0f) {
            Place(drawn, EaseScale(t));
        } else {
            // The distance at the switch is the measure for shrinking: the ratio below falls from
            // 1 towards 0. The ease keeps the icon near full size for long, about 0.97 at half way
            // and 0.5 at a tenth.
            startDistance_ = Distance2D(position_, target_);
            Place(position_, 1.0f);
            phase_ = Phase::Homing;
        }
        return;
    }
    const Vector3 u = UnitToward(drawn, target_);
    // The drawn point can pass the target before a step does; the icon then keeps its last place
    // until Step arrives.
    if (u.x * direction_.x + u.y * direction_.y <= 0.0f) return;
    const float r = startDistance_ > kNearZero ? Distance2D(position_, target_) / startDistance_ : 0.0f;
    Place(drawn, EaseScale(r));
}

}  // namespace Trelix6
