#pragma once

#include "engine/Behaviour.h"

namespace engine {

class GameObject;

// What the canvas groups above an object allow, multiplied / combined down the tree.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Fades, locks or lets touches through a whole subtree. Groups combine with the groups
// above them unless `ignoreParentGroups` is set. A disabled group has no effect.
class CanvasGroup : public Behaviour {
public:
    float alpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a); }
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    bool blocksRaycasts() const { return blocks_; }
    void setBlocksRaycasts(bool on) { blocks_ = on; }
    bool ignoreParentGroups() const { return ignoreParents_; }
    void setIgnoreParentGroups(bool on) { ignoreParents_ = on; }

    // The combined state of every enabled group at or above `go`.
    static GroupState stateFor(const GameObject& go);
    // Folds this group into the state of the groups above it.
    GroupState applyTo(GroupState above) const;

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocks_ = true;
    bool ignoreParents_ = false;
};

}  // namespace engine
