/*
 * Reads a layer's state hashes by destination rather than by what is still playing.
 */
#include "framework/helpers/AnimatorExt.h"

#include "engine/anim/Animator.h"

namespace {

engine::AnimatorStateInfo headingState(const engine::Animator& animator, int layerIdx) {
    // During a cross-fade the current state is the one being left, so comparing against it would
    // miss a state that was just requested.
    return animator.isInTransition(layerIdx) ? animator.nextStateInfo(layerIdx)
                                             : animator.currentStateInfo(layerIdx);
}

}  // namespace

int AnimatorExt::GetNameHashImmediatly(const engine::Animator* animator, int layerIdx) {
    return animator ? headingState(*animator, layerIdx).fullPathHash : 0;
}

int AnimatorExt::GetShortNameHashImmediatly(const engine::Animator* animator, int layerIdx) {
    return animator ? headingState(*animator, layerIdx).shortNameHash : 0;
}
