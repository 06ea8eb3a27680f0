/*
 * Finds the parent through the game object and reads its z in world space, not local.
 */
#include "framework/helpers/WorldPosition.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

float WorldPosition::ParentZ(const engine::Transform& transform) {
    const engine::GameObject* parent = transform.gameObject().parent();
    return parent ? parent->transform().position().z : 0.0f;
}
