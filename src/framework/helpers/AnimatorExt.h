#pragma once

namespace engine {
class Animator;
}

// Animator state hashes as screens compare them with a state name's hash.
class AnimatorExt {
public:
    // Full-path hash of the state the layer is going to (the next state while a
    // cross-fade runs), else of its current state; 0 without an animator.
    static int GetNameHashImmediatly(const engine::Animator* animator, int layerIdx);
    // The same with the short-name hash.
    static int GetShortNameHashImmediatly(const engine::Animator* animator, int layerIdx);
};
