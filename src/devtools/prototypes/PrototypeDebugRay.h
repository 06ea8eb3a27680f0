#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/anim/LineRenderer.h"
#include "engine/base/Color.h"
#include "engine/base/Vector2.h"

namespace Trelix6 {

// A ray drawn for a while, the prototypes' picture of their casts: a line in world space on a
// child object, hidden once its time is up.
class PrototypeDebugRay {
public:
    static constexpr int kSortingOrder = 50;

    // Makes the line under `owner` (named `name`).
    void Attach(engine::GameObject& owner, const char* name);
    void Draw(engine::Vector2 from, engine::Vector2 ray, engine::Color color, float seconds);
    // Hides the line once its time has passed; call every frame.
    void Tick();

    static constexpr engine::Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};
    static constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

private:
    engine::WeakRef<engine::LineRenderer> line_;
    double hideAt_ = 0.0;
};

}  // namespace Trelix6
