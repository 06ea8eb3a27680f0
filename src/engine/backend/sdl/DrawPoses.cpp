/*
 * Gathers the poses of an object's active animators and its ancestors' into a chain of steps, then
 * runs points through it. Chains are cached by object address, so beginFrame must clear them
 * before poses or the camera change.
 */
#include "engine/backend/sdl/DrawPoses.h"

#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSpace.h"

namespace engine {
namespace {

bool isIdentity(const AnimatorPose& p) {
    return p.alpha == 1.0f && p.scale.x == 1.0f && p.scale.y == 1.0f && p.offset.x == 0.0f && p.offset.y == 0.0f;
}

}  // namespace

DrawPoses::Step DrawPoses::stepOf(const GameObject& go, const AnimatorPose& pose) const {
    Step s;
    s.scale = {pose.scale.x, pose.scale.y};
    if (UiSpace::rootCanvasObject(go)) {
        s.pivot = UiSpace::localToReference(go, Vector2{});
        s.offset = {pose.offset.x, pose.offset.y};
    } else if (camera_) {
        s.pivot = camera_->worldToReference(go.transform().position());
        // World offsets are turned into reference pixels, the unit of the pivots: 0.01 units per
        // pixel makes an offset of 0.5 into 50.
        float ppu = 1.0f / camera_->unitsPerReferencePixel();
        s.offset = Vector2{pose.offset.x, pose.offset.y} * ppu;
    }
    return s;
}

const DrawPoses::Chain& DrawPoses::of(const GameObject& go) {
    if (auto it = chains_.find(&go); it != chains_.end()) return it->second;
    Chain c;
    // Starts from a copy of the parent's cached chain, so siblings share that work.
    if (go.parent()) c = of(*go.parent());
    std::vector<Step> own;
    for (const auto& comp : go.components()) {
        auto* a = dynamic_cast<const Animator*>(comp.get());
        if (!a || !a->isActiveAndEnabled()) continue;
        AnimatorPose p = a->pose();
        if (isIdentity(p)) continue;
        c.alpha *= p.alpha;
        c.scale = {c.scale.x * p.scale.x, c.scale.y * p.scale.y};
        // A pure fade adds no step, as it moves no points.
        if (p.scale.x != 1.0f || p.scale.y != 1.0f || p.offset.x != 0.0f || p.offset.y != 0.0f)
            own.push_back(stepOf(go, p));
    }
    // This object's animators act before its parents' ones.
    c.steps.insert(c.steps.begin(), own.begin(), own.end());
    return chains_.emplace(&go, std::move(c)).first->second;
}

Vector2 DrawPoses::apply(const Chain& c, Vector2 p) {
    for (const Step& s : c.steps) {
        Vector2 d = p - s.pivot;
        // With pivot 10, scale 2 and offset 5, 12 becomes 10 + 4 + 5 = 19.
        p = s.pivot + Vector2{d.x * s.scale.x, d.y * s.scale.y} + s.offset;
    }
    return p;
}

void DrawPoses::apply(const Chain& c, Vector2* points, int n) {
    if (c.steps.empty()) return;
    for (int i = 0; i < n; ++i) points[i] = apply(c, points[i]);
}

}  // namespace engine
