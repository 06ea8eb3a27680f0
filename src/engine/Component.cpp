/*
 * Answers through the owning object: transform needs an owner, while a component without one
 * counts as inactive.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const {
    return owner_ && owner_->activeInHierarchy() && enabled() && created_ && !isDestroying();
}

}  // namespace engine
