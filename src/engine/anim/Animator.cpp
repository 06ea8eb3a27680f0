/*
 * Runs an animator controller's state machines, one per layer, and samples the resulting pose.
 * Each tick goes through the layers in order: tryTransition may start a move, then advanceLayer
 * adds time, ends cross-fades and follows states that lead on by themselves. Every change of state
 * goes through startTransition or enterState, which also switch the child objects a state names.
 * The layers share parameter values and triggers, so a trigger used by one layer is gone for the
 * later ones. The controller is read-only; what changes lives in runs_, values_ and triggers_, and
 * pose() only reads it.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "engine/base/XxHash32.h"

namespace engine {
namespace {
constexpr int kMaxMovesPerTick = 8;  // bounds chains of zero-length states
}

// The unsigned hash is cast to int, so a valid hash may be negative and its sign must not be used
// to mean "none".
int Animator::StringToHash(std::string_view name) {
    return static_cast<int>(XxHash32::hash(name.data(), name.size(), 0));
}

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    setController(std::move(controller));
}

// Changing the controller drops all progress, parameter values and set triggers. A null controller
// leaves the animator empty, and tick and pose then do nothing.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    resetToDefaults();
}

void Animator::resetToDefaults() {
    runs_.clear();
    values_.clear();
    triggers_.clear();
    if (!controller_) return;
    // Triggers get no entry in values_: they count as set only while their hash is in triggers_.
    for (const auto& p : controller_->parameters())
        if (p.type != AnimatorParameterType::Trigger) values_[p.hash] = p.defaultValue;
    // runs_ is indexed by layer and must have its full size before enterState runs. It was cleared
    // above, so each run starts fresh and no default state is mistaken for the end of an old fade.
    runs_.resize(controller_->layers().size());
    for (std::size_t i = 0; i < runs_.size(); ++i)
        enterState(static_cast<int>(i), controller_->layers()[i].defaultState, 0.0f);
}

void Animator::onCreate() { started_ = false; }

void Animator::onEnable() {
    // The first enable resets in any case; later ones keep parameters and progress only if
    // keepStateOnDisable_ is set.
    if (!started_ || !keepStateOnDisable_) resetToDefaults();
    started_ = true;
}

void Animator::update() {
    if (!controller_) return;
    const FrameClock& clock = Engine::get().clock();
    tick(updateMode_ == UpdateMode::Unscaled ? clock.unscaledDeltaTime : clock.deltaTime);
}

void Animator::tick(float dt) {
    if (!controller_) return;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        int layer = static_cast<int>(i);
        // While a layer is fading no new transition is tried, so a trigger set meanwhile stays set
        // until the fade is over. A transition started here already gets this tick's dt: at speed
        // 1, a fade of 0.25 with a dt of 0.1 ends in its third tick.
        if (runs_[i].next < 0) tryTransition(layer);
        advanceLayer(layer, dt);
    }
}

// A trigger is held at most once, so setting it twice before it is used fires one transition.
void Animator::setTrigger(int hash) {
    if (!isTriggerSet(hash)) triggers_.push_back(hash);
}

void Animator::resetTrigger(int hash) { std::erase(triggers_, hash); }

bool Animator::isTriggerSet(int hash) const {
    return std::find(triggers_.begin(), triggers_.end(), hash) != triggers_.end();
}

// An unknown parameter reads as 0, so IsFalse holds for it and IsTrue does not.
float Animator::value(int hash) const {
    auto it = values_.find(hash);
    return it == values_.end() ? 0.0f : it->second;
}

// All conditions must hold, and a transition without conditions passes. Equals and NotEqual
// compare floats exactly.
bool Animator::conditionsHold(const AnimatorTransitionData& t) const {
    for (const auto& c : t.conditions) {
        float v = value(c.paramHash);
        bool ok = false;
        switch (c.op) {
            case AnimatorConditionOp::IsTrue: ok = v != 0.0f; break;
            case AnimatorConditionOp::IsFalse: ok = v == 0.0f; break;
            case AnimatorConditionOp::Greater: ok = v > c.threshold; break;
            case AnimatorConditionOp::Less: ok = v < c.threshold; break;
            case AnimatorConditionOp::Equals: ok = v == c.threshold; break;
            case AnimatorConditionOp::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// The first pass looks at transitions from any state, the second at those that list the current
// state, so the former win wherever they stand. Within a pass the first match in list order is
// taken.
bool Animator::tryTransition(int layerIndex) {
    const AnimatorLayerData& layer = controller_->layers()[static_cast<std::size_t>(layerIndex)];
    int current = runs_[static_cast<std::size_t>(layerIndex)].current;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < layer.transitions.size(); ++i) {
            const AnimatorTransitionData& t = layer.transitions[i];
            if (t.fromAny != (pass == 0)) continue;
            if (t.fromAny && !t.toSelf && t.toState == current) continue;
            if (!t.fromAny && std::find(t.fromStates.begin(), t.fromStates.end(), current) == t.fromStates.end())
                continue;
            if (t.hasTrigger && !isTriggerSet(t.triggerHash)) continue;
            if (!conditionsHold(t)) continue;
            // The trigger is used up only once everything else about the transition fits; if a
            // condition fails it stays set for a later tick.
            if (t.hasTrigger) resetTrigger(t.triggerHash);
            startTransition(layerIndex, t.toState, t.duration, static_cast<int>(i), 0.0f);
            return true;
        }
    }
    return false;
}

// The carry is time already spent beyond the old state's exit point, and the new state starts
// there. A transition index of -1 marks a move made through nextState instead of a listed
// transition. Without a duration the state changes at once; otherwise current keeps running while
// next fades in.
void Animator::startTransition(int layerIndex, int target, float duration, int transition, float carry) {
    LayerRun& run = runs_[static_cast<std::size_t>(layerIndex)];
    if (duration <= 0.0f) {
        enterState(layerIndex, target, carry);
        return;
    }
    run.next = target;
    run.nextTime = carry;
    run.fadeElapsed = 0.0f;
    run.fadeDuration = duration;
    run.transition = transition;
    applyActiveChildren(controller_->layers()[static_cast<std::size_t>(layerIndex)].states[static_cast<std::size_t>(target)]);
}

void Animator::enterState(int layerIndex, int state, float time) {
    LayerRun& run = runs_[static_cast<std::size_t>(layerIndex)];
    // This must be read before the run is overwritten. The state and time come by value, so
    // advanceLayer can pass fields of this same run.
    bool wasFading = run.next == state;
    run = LayerRun{};
    run.current = state;
    run.time = time;
    // A finished cross-fade switched the children when it began.
    if (!wasFading)
        applyActiveChildren(controller_->layers()[static_cast<std::size_t>(layerIndex)].states[static_cast<std::size_t>(state)]);
}

void Animator::advanceLayer(int layerIndex, float dt) {
    const AnimatorLayerData& layer = controller_->layers()[static_cast<std::size_t>(layerIndex)];
    LayerRun& run = runs_[static_cast<std::size_t>(layerIndex)];
    run.time += dt * stateSpeed(layer.states[static_cast<std::size_t>(run.current)]);
    if (run.next >= 0) {
        run.nextTime += dt * stateSpeed(layer.states[static_cast<std::size_t>(run.next)]);
        // The fade follows the animator's own speed, not that of either state, so a slow state
        // does not stretch it.
        run.fadeElapsed += dt * speed_;
        if (run.fadeElapsed >= run.fadeDuration) enterState(layerIndex, run.next, run.nextTime);
    }
    // Several short states can pass in one tick. With length 0.5, exitTime 1 and a time of 0.6,
    // the state is left at 0.5 and the next one starts at 0.1. A state of zero length is left at
    // once with all its time carried over. A move that begins a fade ends the loop, because next
    // is then set.
    for (int moves = 0; run.next < 0 && moves < kMaxMovesPerTick; ++moves) {
        const AnimatorStateData& s = layer.states[static_cast<std::size_t>(run.current)];
        if (s.nextState < 0) break;
        float exitAt = s.length * s.exitTime;
        if (s.length > 0.0f && run.time < exitAt) break;
        float carry = std::max(0.0f, run.time - exitAt);
        startTransition(layerIndex, s.nextState, s.nextDuration, -1, carry);
    }
}

void Animator::applyActiveChildren(const AnimatorStateData& state) {
    // setController also runs from the constructor, before there is an object whose children could
    // be switched; the reset on first enable makes up for that.
    if (!isCreated() || state.activeChildren.empty()) return;
    for (const auto& [path, on] : state.activeChildren) {
        GameObject* child = gameObject().find(path);
        if (!child) {
            Log::warning("Animator on \"" + gameObject().path() + "\": state \"" + state.name +
                         "\" switches missing child \"" + path + "\"");
            continue;
        }
        child->setActive(on);
    }
}

// A negative layer searches all layers, and only the first one that has the state changes. The
// switch is immediate and drops a fade under way; a normalizedTime of 0.5 in a state 2 long starts
// at 1. If no state matches, a warning is logged and nothing changes.
void Animator::play(int stateHash, int layer, float normalizedTime) {
    if (!controller_) {
        Log::warning("Animator.play without a controller");
        return;
    }
    const auto& layers = controller_->layers();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layer >= 0 && static_cast<std::size_t>(layer) != i) continue;
        int s = layers[i].findState(stateHash);
        if (s < 0) continue;
        float length = layers[i].states[static_cast<std::size_t>(s)].length;
        enterState(static_cast<int>(i), s, normalizedTime * length);
        return;
    }
    std::string where = isCreated() ? " on \"" + gameObject().path() + "\"" : std::string();
    Log::warning("Animator" + where + ": no state with hash " + std::to_string(stateHash) +
                 (layer >= 0 ? " in layer " + std::to_string(layer) : std::string()));
}

int Animator::layerCount() const { return controller_ ? static_cast<int>(controller_->layers().size()) : 0; }

bool Animator::hasState(int layer, int stateHash) const {
    if (layer < 0 || layer >= layerCount()) return false;
    return controller_->layers()[static_cast<std::size_t>(layer)].findState(stateHash) >= 0;
}

AnimatorStateInfo Animator::infoOf(const AnimatorLayerData& layer, int state, float time) const {
    const AnimatorStateData& s = layer.states[static_cast<std::size_t>(state)];
    AnimatorStateInfo info;
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.shortNameHash;
    info.tagHash = s.tagHash;
    info.length = s.length;
    info.speed = stateSpeed(s);
    info.loop = s.loop;
    // This is not wrapped, so whole loops can be counted: a time of 5 in a state 2 long gives 2.5.
    // A state of zero length counts as complete.
    info.normalizedTime = s.length > 0.0f ? time / s.length : 1.0f;
    return info;
}

// A layer out of range yields a default info instead of an error, as in the other queries below.
AnimatorStateInfo Animator::currentStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount() || runs_.empty()) return {};
    const LayerRun& run = runs_[static_cast<std::size_t>(layer)];
    return infoOf(controller_->layers()[static_cast<std::size_t>(layer)], run.current, run.time);
}

AnimatorStateInfo Animator::nextStateInfo(int layer) const {
    if (!isInTransition(layer)) return {};
    const LayerRun& run = runs_[static_cast<std::size_t>(layer)];
    return infoOf(controller_->layers()[static_cast<std::size_t>(layer)], run.next, run.nextTime);
}

bool Animator::isInTransition(int layer) const {
    if (layer < 0 || layer >= layerCount() || runs_.empty()) return false;
    return runs_[static_cast<std::size_t>(layer)].next >= 0;
}

AnimatorTransitionInfo Animator::transitionInfo(int layer) const {
    if (!isInTransition(layer)) return {};
    const AnimatorLayerData& data = controller_->layers()[static_cast<std::size_t>(layer)];
    const LayerRun& run = runs_[static_cast<std::size_t>(layer)];
    AnimatorTransitionInfo info;
    info.duration = run.fadeDuration;
    info.normalizedTime = run.fadeDuration > 0.0f ? std::min(1.0f, run.fadeElapsed / run.fadeDuration) : 1.0f;
    if (run.transition >= 0) {
        const AnimatorTransitionData& t = data.transitions[static_cast<std::size_t>(run.transition)];
        info.nameHash = t.nameHash;
        info.anyState = t.fromAny;
        // A stored path hash fits only if the transition has one possible source. With several
        // source states, or a move through nextState, the hash is built from the two states now
        // involved, as in "Base.Idle -> Base.Run".
        if (t.fromAny || t.fromStates.size() == 1) {
            info.fullPathHash = t.fullPathHash;
            return info;
        }
    }
    const auto& from = data.states[static_cast<std::size_t>(run.current)];
    const auto& to = data.states[static_cast<std::size_t>(run.next)];
    info.fullPathHash = StringToHash(data.name + "." + from.name + " -> " + data.name + "." + to.name);
    return info;
}

AnimatorPose Animator::poseOf(const AnimatorStateData& s, float time) const {
    float t = time;
    // A looping state wraps, so 2.5 in a length of 1 samples at 0.5, while another holds its last
    // moment. Empty tracks leave the pose's default value.
    if (s.length > 0.0f) t = s.loop ? std::fmod(time, s.length) : std::min(time, s.length);
    AnimatorPose p;
    if (!s.tracks.alpha.empty()) p.alpha = s.tracks.alpha.sample(t).x;
    if (!s.tracks.scale.empty()) p.scale = s.tracks.scale.sample(t);
    if (!s.tracks.offset.empty()) p.offset = s.tracks.offset.sample(t);
    return p;
}

AnimatorPose Animator::pose() const {
    AnimatorPose total;
    if (!controller_) return total;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        const AnimatorLayerData& layer = controller_->layers()[i];
        const LayerRun& run = runs_[i];
        AnimatorPose p = poseOf(layer.states[static_cast<std::size_t>(run.current)], run.time);
        if (run.next >= 0) {
            // The weight grows from 0 to 1 over the fade: 0.1 elapsed of 0.25 gives 0.4 of the
            // next state's pose.
            float w = run.fadeDuration > 0.0f ? std::min(1.0f, run.fadeElapsed / run.fadeDuration) : 1.0f;
            p = AnimatorPose::blend(p, poseOf(layer.states[static_cast<std::size_t>(run.next)], run.nextTime), w);
        }
        // Each later layer is placed within the result of the layers before it.
        total = p.within(total);
    }
    return total;
}

// Walks from the object up to its root, placing what has been gathered within each parent's pose,
// so the order matters. Animators that are disabled or inactive add nothing. Poses are sampled
// anew on each call.
AnimatorPose Animator::combinedPose(const GameObject& go) {
    AnimatorPose total;
    for (const GameObject* g = &go; g; g = g->parent())
        for (const auto& c : g->components())
            if (auto* a = dynamic_cast<const Animator*>(c.get()); a && a->isActiveAndEnabled())
                total = total.within(a->pose());
    return total;
}

}  // namespace engine
