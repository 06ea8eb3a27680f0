#pragma once

#include <functional>

#include "engine/Behaviour.h"
#include "engine/anim/LineRenderer.h"
#include "engine/base/Vector3.h"

// A flickering lightning line from one point to another, redrawn every frame until its
// duration has passed; then it hands itself to DestroyAction.
class LightningLineEffect : public engine::Behaviour {
public:
    engine::LineRenderer* TheLineRenderer = nullptr;
    float arcLength = 1.0f;
    float arcVariation = 1.0f;
    float inaccuracy = 0.5f;
    std::function<void(LightningLineEffect&)> DestroyAction;

    // playSfx plays the thunder sound (volume 1); it may be empty.
    void Init(engine::Vector3 fromPoint, engine::Vector3 targetPoint, float duration,
              std::function<void(LightningLineEffect&)> destroyAction, float aLengthThredshold,
              const std::function<void()>& playSfx = {});
    engine::Vector3 Randomize(engine::Vector3 newVector, float devation);

    void onCreate() override;
    void onEnable() override { elapsed_ = 0.0f; }
    void update() override;

private:
    engine::Vector3 fromPoint_, targetPoint_;
    float elapsed_ = 0.0f;
    float duration_ = 0.0f;
    float lengthThredshold_ = 0.0f;
};
