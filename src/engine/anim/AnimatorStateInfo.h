#pragma once

#include <string_view>

namespace engine {

// A snapshot of one layer's current or next state. All-zero hashes mean "no state".
struct AnimatorStateInfo {
    int fullPathHash = 0;   // "<layer>.<state>"
    int shortNameHash = 0;  // "<state>"
    int tagHash = 0;
    float normalizedTime = 0.0f;  // playing time / length; grows past 1 (the whole part counts loops)
    float length = 0.0f;          // seconds
    float speed = 1.0f;
    bool loop = false;

    bool valid() const { return fullPathHash != 0 || shortNameHash != 0; }
    // Played through at least once.
    bool complete() const { return valid() && normalizedTime >= 1.0f; }
    // True for the full path ("Base Layer.Open") or the short name ("Open").
    bool isName(std::string_view name) const;
    bool isTag(std::string_view tag) const;
};

// The cross-fade a layer is running. All-zero when none.
struct AnimatorTransitionInfo {
    int nameHash = 0;      // of the transition's own name; 0 when unnamed
    int fullPathHash = 0;  // of "<layer>.<from> -> <layer>.<to>" ("AnyState -> ..." from any state)
    float normalizedTime = 0.0f;  // 0..1 through the cross-fade
    float duration = 0.0f;
    bool anyState = false;

    bool valid() const { return fullPathHash != 0; }
    bool isName(std::string_view name) const;
};

}  // namespace engine
