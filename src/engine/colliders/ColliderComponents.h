#pragma once

namespace engine {

class ComponentRegistry;

// Registers "BoxCollider2D", "PolygonCollider2D" and "EdgeCollider2D" for scene files.
// Properties: "offset" [x, y], "enabled"; boxes take "size" [w, h], the others "points"
// [[x, y], ...] in the object's space.
void registerColliderComponents(ComponentRegistry& registry);

}  // namespace engine
