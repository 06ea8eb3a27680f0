#pragma once

#include <cstdint>

namespace engine {

// Names one collider of a PhysicsScene2D. A handle outlives its collider safely: once the
// collider is removed its slot's generation moves on, so the stale handle matches nothing.
struct ColliderHandle {
    static constexpr std::uint32_t kNoIndex = 0xFFFFFFFFu;

    std::uint32_t index = kNoIndex;
    std::uint32_t generation = 0;

    // True for a handle that was ever given out; whether its collider still lives is
    // PhysicsScene2D::contains.
    constexpr bool isSet() const { return index != kNoIndex; }
    constexpr bool operator==(const ColliderHandle&) const = default;
};

}  // namespace engine
