/*
 * Moves the object once per enabling, and leaves it where it is when the target is gone or all
 * three interface references are alive.
 */
#include "framework/effects/PositionEnableSetter.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "framework/helpers/WorldPosition.h"

namespace Net::Orvane::Halcyx {

void PositionEnableSetter::onEnable() {
    engine::GameObject* target = TargetTransform.get();
    if (!target) return;
    if (TargetRTTransform.get() && ThisRTTransform.get() && TargetCanvas.get()) return;
    const engine::Vector3 to = target->transform().position();
    transform().setPosition({to.x, to.y, WorldPosition::ParentZ(transform())});
}

}  // namespace Net::Orvane::Halcyx
