#pragma once

#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorPose.h"
#include "engine/base/Vector2.h"

namespace engine {

class Camera;
class GameObject;

// What the animators on an object and its parents do to its drawing this frame: each
// animator scales the drawing about its own object's position, moves it by its offset and
// fades it. Worked out once per object per frame.
class DrawPoses {
public:
    struct Step {
        Vector2 pivot;   // reference pixels
        Vector2 scale;
        Vector2 offset;  // reference pixels
    };
    struct Chain {
        std::vector<Step> steps;  // innermost animator first
        float alpha = 1.0f;
        Vector2 scale{1.0f, 1.0f};
        bool identity() const { return steps.empty() && alpha == 1.0f; }
    };

    // `camera` places world objects; null when there is none (then only widgets move).
    void beginFrame(const Camera* camera) {
        camera_ = camera;
        chains_.clear();
    }
    const Chain& of(const GameObject& go);
    static Vector2 apply(const Chain& c, Vector2 p);
    static void apply(const Chain& c, Vector2* points, int n);

private:
    Step stepOf(const GameObject& go, const AnimatorPose& pose) const;

    const Camera* camera_ = nullptr;
    std::unordered_map<const GameObject*, Chain> chains_;
};

}  // namespace engine
