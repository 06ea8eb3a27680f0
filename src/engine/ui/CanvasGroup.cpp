/*
 * Combines canvas groups along the parent chain: stateFor gathers the enabled ones upwards, then
 * folds them downwards through applyTo.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/GameObject.h"

namespace engine {

GroupState CanvasGroup::applyTo(GroupState above) const {
    if (ignoreParents_) above = GroupState{};
    above.alpha *= alpha_;
    above.interactable = above.interactable && interactable_;
    above.blocksRaycasts = above.blocksRaycasts && blocks_;
    return above;
}

GroupState CanvasGroup::stateFor(const GameObject& go) {
    std::vector<const CanvasGroup*> groups;  // nearest first
    for (const GameObject* g = &go; g; g = g->parent()) {
        auto* cg = g->getComponent<CanvasGroup>();
        if (!cg || !cg->enabled()) continue;
        groups.push_back(cg);
        // applyTo would discard the state of groups further up, so the climb can end here.
        if (cg->ignoreParentGroups()) break;
    }
    GroupState s;
    // Outermost first; alphas of 0.5 and 0.5 give 0.25.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) s = (*it)->applyTo(s);
    return s;
}

}  // namespace engine
