/*
 * Answers name and tag queries on state and transition snapshots by comparing hashes of the given
 * text; an invalid snapshot matches nothing, and a zero tag or name hash counts as absent.
 */
#include "engine/anim/AnimatorStateInfo.h"

#include "engine/anim/Animator.h"

namespace engine {

bool AnimatorStateInfo::isName(std::string_view name) const {
    if (!valid()) return false;
    int h = Animator::StringToHash(name);
    return h == fullPathHash || h == shortNameHash;
}

bool AnimatorStateInfo::isTag(std::string_view tag) const {
    return valid() && tagHash != 0 && Animator::StringToHash(tag) == tagHash;
}

bool AnimatorTransitionInfo::isName(std::string_view name) const {
    if (!valid()) return false;
    int h = Animator::StringToHash(name);
    return h == fullPathHash || (nameHash != 0 && h == nameHash);
}

}  // namespace engine
