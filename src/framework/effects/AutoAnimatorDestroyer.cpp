#include "framework/effects/AutoAnimatorDestroyer.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "framework/helpers/AnimatorExt.h"

namespace Net::Orvane::Halcyx {

void AutoAnimatorDestroyer::onCreate() { TheAnimator = gameObject().getComponent<engine::Animator>(); }

void AutoAnimatorDestroyer::onEnable() { startRoutine(etorWatch()); }

engine::Routine AutoAnimatorDestroyer::etorWatch() {
    co_await engine::NextFrame{};
    // Without an animator there is no state to stay in: the effect ends at the first check.
    while (TheAnimator.get() &&
           AnimatorExt::GetNameHashImmediatly(TheAnimator.get(), 0) == FullNameStringHash)
        co_await engine::NextFrame{};
    HandBack();
}

void AutoAnimatorDestroyer::HandBack() {
    if (DestroyAction)
        DestroyAction(this);
    else
        engine::Engine::get().destroy(gameObject());
}

}  // namespace Net::Orvane::Halcyx
