/*
 * Draws a closed lightning outline through a list of corners, with a fresh walk along each side on
 * every update. Init supplies the corners and restarts the clock; after the duration, update
 * shrinks the line to one point and hands the effect to DestroyAction. Unlike the two-point
 * effect, it leaves each corner's z as given.
 */
#include "play/effects/LightningPolyEffect.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "play/effects/LightningWalk.h"

void LightningPolyEffect::onCreate() {
    if (!TheLineRenderer) TheLineRenderer = gameObject().getComponent<engine::LineRenderer>();
    if (!TheLineRenderer) TheLineRenderer = &gameObject().addComponent<engine::LineRenderer>();
    TheLineRenderer->setPositionCount(1);
}

void LightningPolyEffect::onEnable() {
    elapsed_ = 0.0f;
    polyIndex_ = 0;
    // An empty curve has no front element; in that case the earlier width stays.
    if (TheLineRenderer && !TheLineRenderer->widthCurve().empty())
        constWidth_ = TheLineRenderer->widthCurve().front().width;
}

void LightningPolyEffect::Init(std::vector<engine::Vector3> aPolyPoints, float duration,
                               std::function<void(LightningPolyEffect&)> destroyAction, float aLengthThredshold) {
    polyPoints_ = std::move(aPolyPoints);
    duration_ = duration;
    DestroyAction = std::move(destroyAction);
    lengthThredshold_ = aLengthThredshold;
    elapsed_ = 0.0f;
}

engine::Vector3 LightningPolyEffect::Randomize(engine::Vector3 newVector, float devation) {
    return LightningWalk::Randomize(newVector, devation);
}

void LightningPolyEffect::update() {
    if (!TheLineRenderer) return;
    if (elapsed_ > duration_) {
        TheLineRenderer->setPositionCount(1);
        if (DestroyAction) DestroyAction(*this);
        return;
    }
    TheLineRenderer->setPositionCount(0);
    // With no corners nothing is drawn, but the clock below still runs, so DestroyAction is
    // reached all the same.
    if (!polyPoints_.empty()) {
        TheLineRenderer->addPosition(polyPoints_.front());
        const std::size_t n = polyPoints_.size();
        for (std::size_t i = 0; i < n; ++i) {
            // The remainder joins the last corner to the first: three corners give the sides 0 to
            // 1, 1 to 2 and 2 to 0.
            const engine::Vector3 target = polyPoints_[(i + 1) % n];
            // A walk cut short by the step cap still reaches its corner.
            if (LightningWalk::Walk(*TheLineRenderer, polyPoints_[i], target, arcLength, arcVariation, inaccuracy,
                                    lengthThredshold_))
                TheLineRenderer->addPosition(target);
        }
        // Ends the line exactly on its starting point, so the outline closes.
        TheLineRenderer->addPosition(polyPoints_.front());
    }
    elapsed_ += engine::Time::deltaTime();
}
