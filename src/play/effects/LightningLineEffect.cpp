/*
 * Redraws a jagged line between two points on each update, so its shape keeps changing, and counts
 * the time shown. Init sets the end points and restarts the clock; once the duration is exceeded,
 * update shrinks the line to one point and calls DestroyAction.
 */
#include "play/effects/LightningLineEffect.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "play/effects/LightningWalk.h"

void LightningLineEffect::onCreate() {
    if (!TheLineRenderer) TheLineRenderer = gameObject().getComponent<engine::LineRenderer>();
    if (!TheLineRenderer) TheLineRenderer = &gameObject().addComponent<engine::LineRenderer>();
    // A single point has no segment, so nothing shows before the first update.
    TheLineRenderer->setPositionCount(1);
}

void LightningLineEffect::Init(engine::Vector3 fromPoint, engine::Vector3 targetPoint, float duration,
                               std::function<void(LightningLineEffect&)> destroyAction, float aLengthThredshold,
                               const std::function<void()>& playSfx) {
    fromPoint_ = fromPoint;
    targetPoint_ = targetPoint;
    duration_ = duration;
    DestroyAction = std::move(destroyAction);
    lengthThredshold_ = aLengthThredshold;
    elapsed_ = 0.0f;
    if (playSfx) playSfx();
}

engine::Vector3 LightningLineEffect::Randomize(engine::Vector3 newVector, float devation) {
    return LightningWalk::Randomize(newVector, devation);
}

void LightningLineEffect::update() {
    if (!TheLineRenderer) return;
    // Tested before drawing, so a duration of 0 still draws one frame. Until the clock is reset,
    // later updates call DestroyAction again.
    if (elapsed_ > duration_) {
        TheLineRenderer->setPositionCount(1);
        if (DestroyAction) DestroyAction(*this);
        return;
    }
    // Puts both ends at one depth, overwriting the target's own z.
    targetPoint_.z = fromPoint_.z;
    TheLineRenderer->setPositionCount(0);
    TheLineRenderer->addPosition(fromPoint_);
    LightningWalk::Walk(*TheLineRenderer, fromPoint_, targetPoint_, arcLength, arcVariation, inaccuracy,
                        lengthThredshold_);
    TheLineRenderer->addPosition(targetPoint_);
    elapsed_ += engine::Time::deltaTime();
}
