#pragma once

#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/anim/LineRenderer.h"
#include "engine/base/Vector3.h"

// A flickering lightning line around a closed outline, redrawn every frame until its
// duration has passed; then it hands itself to DestroyAction.
class LightningPolyEffect : public engine::Behaviour {
public:
    engine::LineRenderer* TheLineRenderer = nullptr;
    float arcLength = 1.0f;
    float arcVariation = 1.0f;
    float inaccuracy = 0.5f;
    std::function<void(LightningPolyEffect&)> DestroyAction;

    void Init(std::vector<engine::Vector3> aPolyPoints, float duration,
              std::function<void(LightningPolyEffect&)> destroyAction, float aLengthThredshold);
    engine::Vector3 Randomize(engine::Vector3 newVector, float devation);

    void onCreate() override;
    void onEnable() override;
    void update() override;

private:
    std::vector<engine::Vector3> polyPoints_;
    int polyIndex_ = 0;
    float elapsed_ = 0.0f;
    float duration_ = 0.0f;
    float lengthThredshold_ = 0.0f;
    float constWidth_ = 0.0f;
};
