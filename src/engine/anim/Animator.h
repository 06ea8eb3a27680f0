#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorPose.h"
#include "engine/anim/AnimatorStateInfo.h"

namespace engine {

class GameObject;

// Plays an AnimatorController's state machine on an object. Each frame (its update) every
// layer, in order: takes the first transition whose trigger is set and whose conditions hold
// (any-state transitions first; a taken transition consumes its trigger), advances the
// playing time, then moves on to the state's "next" once normalised time reaches its exit
// time. Triggers stay set until a transition takes them. Set triggers and parameters take
// effect at the animator's next update; play() switches at once.
// Enabling the object restarts every layer at its default state with parameters at their
// defaults, unless keepStateOnDisable is set, so pooled effects start afresh when shown.
class Animator : public Behaviour {
public:
    enum class UpdateMode { Scaled, Unscaled };

    // The one name hash used everywhere: xxHash32, seed 0, of the name's UTF-8 bytes.
    static int StringToHash(std::string_view name);

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    void setController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    float speed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }
    UpdateMode updateMode() const { return updateMode_; }
    void setUpdateMode(UpdateMode m) { updateMode_ = m; }
    bool keepStateOnDisable() const { return keepStateOnDisable_; }
    void setKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

    // Parameters, by name or by hash. Names need not be declared; undeclared ones start at 0.
    void setTrigger(std::string_view name) { setTrigger(StringToHash(name)); }
    void setTrigger(int hash);
    void resetTrigger(std::string_view name) { resetTrigger(StringToHash(name)); }
    void resetTrigger(int hash);
    bool isTriggerSet(int hash) const;
    void setBool(std::string_view name, bool v) { setValue(StringToHash(name), v ? 1.0f : 0.0f); }
    void setBool(int hash, bool v) { setValue(hash, v ? 1.0f : 0.0f); }
    bool getBool(std::string_view name) const { return value(StringToHash(name)) != 0.0f; }
    void setInteger(std::string_view name, int v) { setValue(StringToHash(name), static_cast<float>(v)); }
    void setInteger(int hash, int v) { setValue(hash, static_cast<float>(v)); }
    int getInteger(std::string_view name) const { return static_cast<int>(value(StringToHash(name))); }
    void setFloat(std::string_view name, float v) { setValue(StringToHash(name), v); }
    float getFloat(std::string_view name) const { return value(StringToHash(name)); }

    // Jumps to a state (full-path or short-name hash) at a normalised time, ending any
    // cross-fade. layer -1: the first layer that has the state. Logs a warning when missing.
    void play(int stateHash, int layer = -1, float normalizedTime = 0.0f);
    void play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f) {
        play(StringToHash(stateName), layer, normalizedTime);
    }
    // Back to every layer's default state; parameters to their defaults.
    void resetToDefaults();

    int layerCount() const;
    bool hasState(int layer, int stateHash) const;
    AnimatorStateInfo currentStateInfo(int layer = 0) const;
    // The state a cross-fade is heading to; invalid when none runs.
    AnimatorStateInfo nextStateInfo(int layer = 0) const;
    bool isInTransition(int layer = 0) const;
    AnimatorTransitionInfo transitionInfo(int layer = 0) const;

    // The look of the playing states (cross-fades blended), for drawing.
    AnimatorPose pose() const;
    // Poses of every active animator on `go` and its parents, composed.
    static AnimatorPose combinedPose(const GameObject& go);

    // Advances by `dt` seconds (before speed); update() calls it with the frame time of
    // the update mode. Public so tools and tests can step an animator on its own.
    void tick(float dt);

    void onCreate() override;
    void onEnable() override;
    void update() override;

private:
    struct LayerRun {
        int current = -1;
        float time = 0.0f;  // seconds into the current state
        int next = -1;
        float nextTime = 0.0f;
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;
        int transition = -1;  // index into the layer's transitions; -1 for a "next" move
    };

    void setValue(int hash, float v) { values_[hash] = v; }
    float value(int hash) const;
    bool conditionsHold(const AnimatorTransitionData& t) const;
    bool tryTransition(int layerIndex);
    void startTransition(int layerIndex, int target, float duration, int transition, float carry);
    void enterState(int layerIndex, int state, float time);
    void advanceLayer(int layerIndex, float dt);
    void applyActiveChildren(const AnimatorStateData& state);
    AnimatorStateInfo infoOf(const AnimatorLayerData& layer, int state, float time) const;
    AnimatorPose poseOf(const AnimatorStateData& state, float time) const;
    float stateSpeed(const AnimatorStateData& s) const { return s.speed * speed_; }

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<LayerRun> runs_;
    std::unordered_map<int, float> values_;  // bools, ints and floats
    std::vector<int> triggers_;              // set and not yet taken
    float speed_ = 1.0f;
    UpdateMode updateMode_ = UpdateMode::Scaled;
    bool keepStateOnDisable_ = false;
    bool started_ = false;
};

}  // namespace engine
