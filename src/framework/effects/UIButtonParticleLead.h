#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"

namespace engine {
class ParticleSystem;
class RectTransform;
}  // namespace engine

// A particle that runs clockwise round a button's rectangle: the first system of
// TargetParticles leads, starting at the upper-left corner each time it is shown.
class UIButtonParticleLead : public engine::Behaviour {
public:
    static constexpr float kStartDelay = 0.5f;  // game seconds before the particles appear

    std::vector<engine::WeakRef<engine::ParticleSystem>> TargetParticles;
    engine::WeakRef<engine::RectTransform> TargetRTTrans;
    float AwakeScale = 1.0f;  // scene data, unused
    float Velocity = 1.0f;    // world units per second

    // Moves the leader `distance` further along the rectangle (what each frame does with
    // Velocity x the smoothed frame time).
    void Advance(float distance);
    int RectState() const { return _rectState; }
    engine::Rect CalcRect() const { return _calcRect; }

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    engine::Routine etorStart();
    void SetEmitting(bool on);
    void PlaceLeader(engine::Vector2 p);
    engine::Vector2 EdgeStart(int state) const;
    engine::Vector2 EdgeEnd(int state) const;

    float _totalDist = 0.0f;
    engine::Rect _orgCalcRect{};
    engine::Rect _calcRect{};
    int _rectState = 0;
};
