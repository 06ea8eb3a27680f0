/*
 * Tells from the angle between two unit legs whether a step reached its target.
 */
#include "play/ball/TargetReach.h"

namespace Trelix6 {

bool ReachedTargetByUnitLegs(engine::Vector2 current, engine::Vector2 next, engine::Vector2 target) {
    return engine::Vector2::dot((target - next).normalized(), (target - current).normalized()) <= 0.0f;
}

}  // namespace Trelix6
