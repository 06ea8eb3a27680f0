#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/KeyframeTrack.h"

namespace engine {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

struct AnimatorParameterData {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0.0f;  // bools as 0/1, ints as whole numbers
};

enum class AnimatorConditionOp { IsTrue, IsFalse, Greater, Less, Equals, NotEqual };

struct AnimatorConditionData {
    int paramHash = 0;
    AnimatorConditionOp op = AnimatorConditionOp::IsTrue;
    float threshold = 0.0f;
};

// A transition taken when its trigger is set (if it names one) and every condition holds.
struct AnimatorTransitionData {
    std::string name;             // optional; reported by transition info
    int triggerHash = 0;          // 0: no trigger
    bool hasTrigger = false;
    bool fromAny = true;
    std::vector<int> fromStates;  // state indices when not fromAny
    int toState = -1;
    float duration = 0.0f;        // seconds of cross-fade
    bool toSelf = true;           // an any-state transition may restart the current state
    std::vector<AnimatorConditionData> conditions;
    int nameHash = 0;             // hash of `name` (0 when unnamed)
    int fullPathHash = 0;         // hash of "<layer>.<from> -> <layer>.<to>" ("AnyState" as from)
};

// What a state looks like while it plays; the window backend composes it when drawing.
struct AnimatorStateTracks {
    KeyframeTrack alpha;
    KeyframeTrack scale;
    KeyframeTrack offset;
};

struct AnimatorStateData {
    std::string name;
    std::string tag;
    int shortNameHash = 0;
    int fullPathHash = 0;  // "<layer>.<name>", e.g. "Base Layer.Open"
    int tagHash = 0;
    float length = 1.0f;   // seconds at speed 1; 0 completes at once
    float speed = 1.0f;
    bool loop = false;
    int nextState = -1;    // taken on completion (normalised time >= exitTime)
    float exitTime = 1.0f;
    float nextDuration = 0.0f;
    AnimatorStateTracks tracks;
    // Children (paths below the animator's object) switched on or off on entering the state.
    std::vector<std::pair<std::string, bool>> activeChildren;
};

struct AnimatorLayerData {
    std::string name = "Base Layer";
    int defaultState = 0;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransitionData> transitions;  // in data order; any-state ones are tried first

    int findState(int hash) const;  // by full-path or short-name hash; -1 when missing
};

// The shared, read-only state machine data of one kind of animator, parsed from JSON
// (format in src/engine/scene/README.md).
class AnimatorController {
public:
    // Throws std::runtime_error with a message naming the faulty state or transition.
    static std::shared_ptr<const AnimatorController> fromJson(const nlohmann::json& data);

    const std::vector<AnimatorLayerData>& layers() const { return layers_; }
    const std::vector<AnimatorParameterData>& parameters() const { return parameters_; }

private:
    std::vector<AnimatorLayerData> layers_;
    std::vector<AnimatorParameterData> parameters_;
};

}  // namespace engine
