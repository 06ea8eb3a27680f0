/*
 * Turns pointer events and per-frame touch positions into an aim direction, a drawn guide and a
 * shot. Init opens input, a press begins the drag, update smooths the touch and aims at its world
 * point, and the release hands the current direction to OnFireAction. Three flags gate this:
 * isFired_ shuts input, isBegin_ marks a drag, and isReadyPressTouch_ permits aiming and firing.
 * Readiness can come before or after the press, so both paths show the guide.
 */
#include "play/aim/BallDragController.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Mathf.h"
#include "engine/colliders/Physics2D.h"
#include "engine/input/Input.h"
#include "play/controller/GameManager.h"

namespace Trelix6 {

namespace {

using engine::Vector2;
using engine::Vector3;

// Degrees between two vectors; 0 when either is (nearly) zero.
float angleBetween(Vector3 a, Vector3 b) {
    const float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1 or -1, where acos returns NaN.
    const float c = std::clamp(Vector3::dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(c) * engine::Mathf::Rad2Deg;
}

Vector3 toVector3(Vector2 v) { return {v.x, v.y, 0.0f}; }

}  // namespace

void BallDragController::onCreate() { isFired_ = true; }

void BallDragController::Init() {
    isFired_ = false;
    GameManager* manager = GameManager::Instance();
    // Half the size at a scale of 1/100: a Size of 20 gives 0.1, equal to the fallback used
    // without a manager.
    ballRadius_ = manager ? manager->SelectedBallData().Size / 200.0f : 0.1f;
}

void BallDragController::SetReadyPressTouch(bool isVirtualPressTouch) {
    isReadyPressTouch_ = isVirtualPressTouch;
    if (isReadyPressTouch_ && isBegin_) EnableDotLine(true);
}

void BallDragController::EnableDotLine(bool enable) {
    if (engine::SpriteRenderer* ghost = RelfectBallSprRenderer.get()) ghost->setEnabled(enable);
    for (auto& line : TheLineRenderers)
        if (engine::LineRenderer* l = line.get()) l->setEnabled(enable);
}

Vector3 BallDragController::launcherPosition() const {
    const engine::GameObject* marker = FirstBallIndicTrans.get();
    return marker ? marker->transform().position() : Vector3{};
}

Vector2 BallDragController::touchScreenPosition() const {
    return engine::Engine::get().input().pointer().screenPosition;
}

void BallDragController::clampToMaxAngle() {
    // A zero direction measures as 0 degrees and passes unchanged. Beyond the limit the sign of x
    // picks the side, and straight down, with x at 0, takes the negative turn.
    if (angleBetween({0.0f, 1.0f, 0.0f}, direction_) < kMaxAimAngle) return;
    const float turn = direction_.x < 0.0f ? kMaxAimAngle : -kMaxAimAngle;
    direction_ = toVector3(Vector2::rotate(Vector2::up(), turn).normalized());
}

void BallDragController::UpdateIndicator(Vector3 worldPos) {
    const Vector3 origin = launcherPosition();
    Vector3 d = worldPos - origin;
    d.z = 0.0f;
    direction_ = d.normalized();
    clampToMaxAngle();

    const Vector2 dir2 = direction_.xy();
    // Casting a circle of the ball's radius makes the centroid the ball's centre at contact, so
    // the guide stops where the ball would, not on the wall's surface.
    const int n = engine::Physics2D::CircleCast(origin.xy(), ballRadius_, dir2, kCastDistance, kWallLayerMask,
                                                castResults_);
    // Without a wall ahead the guide ends where the cast gives up.
    const Vector2 c = n > 0 ? castResults_[0].centroid : origin.xy() + dir2 * kCastDistance;
    const Vector2 normal = n > 0 ? castResults_[0].normal : Vector2{};
    // Mirrors the direction at the wall: (0.6, 0.8) against normal (-1, 0) becomes (-0.6, 0.8).
    // Without a hit the normal is zero and the direction carries straight on.
    const Vector2 bounce = (dir2 - normal * (2.0f * Vector2::dot(dir2, normal))).normalized();
    const Vector3 toContact = toVector3(c) - Vector3{origin.x, origin.y, 0.0f};
    const float dist = toContact.magnitude();

    if (engine::LineRenderer* line0 = TheLineRenderers[0].get()) {
        // Line points are offsets from the launcher, while the ghost ball below is placed in world
        // coordinates.
        linePoints_ = {Vector3{}, direction_ * (dist / 2.0f), direction_ * dist};
        line0->setPositions(linePoints_);
    }
    if (engine::SpriteRenderer* ghost = RelfectBallSprRenderer.get())
        ghost->transform().setPosition({c.x, c.y, 0.0f});
    if (engine::LineRenderer* line1 = TheLineRenderers[1].get()) {
        const Vector3 r = toVector3(bounce);
        linePoints_ = {toContact, toContact + r, toContact + r * 2.0f};
        line1->setPositions(linePoints_);
    }
}

void BallDragController::ForceCancel() {
    isFired_ = false;
    isBegin_ = false;
    EnableDotLine(false);
    // Init follows through a zero-delay call; the weak reference makes that call do nothing if
    // this controller is gone by then.
    engine::Engine::get().delayCall(0.0f, [self = engine::WeakRef<BallDragController>(this)] {
        if (BallDragController* c = self.get()) c->Init();
    }, life());
}

void BallDragController::OnPointerDown(const engine::PointerEventData&) {
    if (isFired_) return;
    isBegin_ = true;
    if (!isReadyPressTouch_) return;
    lastRawPoint_ = touchScreenPosition();
    // Starting the filter at the touch itself keeps the previous drag's last point out of the new
    // aim.
    filteredPoint_ = lastRawPoint_;
    EnableDotLine(true);
}

void BallDragController::OnPointerUp(const engine::PointerEventData&) {
    if (isFired_ || !isBegin_) return;
    EnableDotLine(false);
    if (!isReadyPressTouch_) return;
    isBegin_ = false;
    if (OnFireAction) OnFireAction({direction_.x, direction_.y});
}

void BallDragController::update() {
    if (isFired_ || !isBegin_ || !isReadyPressTouch_) return;
    engine::Engine& engine = engine::Engine::get();
    // A drag still marked as begun with no touch left was not ended by a release, so it is dropped
    // without firing.
    if (engine.input().pointer().touchCount() == 0) {
        ForceCancel();
        return;
    }
    lastRawPoint_ = touchScreenPosition();
    // The two weights add up to 1, so a resting finger is reached without offset. A jump from 0 to
    // 300 gives about 100, then 167, and the pace depends on the frame rate.
    filteredPoint_ = lastRawPoint_ * kSPointLerpTime + filteredPoint_ * 0.666f;
    engine::Camera* camera = TheCamera.get();
    if (!camera) camera = engine::Camera::main(engine);
    if (!camera) return;
    const Vector3 point = camera->screenToWorld(engine.screen(), filteredPoint_, 0.0f);
    // Cancelling clears isBegin_, so moving back up does not resume the aim; a new press is
    // needed.
    if (point.y < kCancelBelowY)
        ForceCancel();
    else
        UpdateIndicator(point);
}

}  // namespace Trelix6
