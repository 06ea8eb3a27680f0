#pragma once

namespace engine {
class Transform;
}

// Where the position helpers take a world z from.
class WorldPosition {
public:
    // The world z of the transform's parent; 0 for an object at the root.
    static float ParentZ(const engine::Transform& transform);
};
