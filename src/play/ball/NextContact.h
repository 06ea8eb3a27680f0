#pragma once

#include <bit>
#include <cstdint>

#include "engine/colliders/CircleCastHit2D.h"
#include "play/ball/TargetReach.h"

namespace Trelix6 {

// What a ball makes of the hits of its cast, worked out without a branch per test: the
// answers change from contact to contact, so a branch on each would often be guessed wrong.
// Every function reads one entry past those it is given (the cast buffer has room for it),
// whatever it holds.

// The hit a ball flies to after a normal cast from where it stands, having just left `last`,
// or none; and whether that hit and the one before it (on `last`) share a centre: two
// colliders meet where the ball touches.
struct NextContact {
    int index = -1;  // -1: no usable hit
    bool meeting = false;
};

// One collider has at most one hit in a cast, so only the first hit can be on `last`.
inline NextContact FindNextContact(const engine::CircleCastHit2D* hits, int n,
                                   const engine::Collider2DComponent* last) {
    const bool leftFirst = hits[0].collider == last;
    const int found = leftFirst ? 1 : 0;
    if (found >= n) [[unlikely]]
        return {};
    const bool meeting = leftFirst & engine::Vector2::equalBoth(hits[0].centroid, hits[1].centroid);
    return {found, meeting};
}

// The same answer, hit by hit (what FindNextContact must agree with).
NextContact FindNextContactByScan(const engine::CircleCastHit2D* hits, int n, const engine::Collider2DComponent* last);

// Whether hit `found` is a corner: the next hit, on another collider than it and than `last`,
// touches at the same centre, and the ball flies into it (distance above 0).
inline bool IsCornerContact(const engine::CircleCastHit2D* hits, int n, int found,
                            const engine::Collider2DComponent* last) {
    const engine::CircleCastHit2D& hit = hits[found];
    const engine::CircleCastHit2D& partner = hits[found + 1];
    // Most casts end with no hit after the one found, or find it where the ball stands: one
    // test of both, then the rest, which nearly always holds, only where it may count.
    if (!engine::keptWhole((found + 1 < n) & (hit.distance > 0.0f))) [[likely]]
        return false;
    return partner.collider != last && partner.collider != hit.collider && partner.centroid == hit.centroid;
}

// The same test, condition by condition.
bool IsCornerContactByScan(const engine::CircleCastHit2D* hits, int n, int found,
                           const engine::Collider2DComponent* last);

// The ball's spin after a contact with a surface of normal x `normalX`: against the way
// the surface faces, `speed` degrees a second (-speed when normalX > 0, else speed).
// The sign bit flipped by the test itself: a select, of floats or of bits, becomes a branch.
inline float SpinAfterContact(float normalX, float speed) {
    const std::uint32_t flip = static_cast<std::uint32_t>(normalX > 0.0f) << 31;
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(speed) ^ flip);
}

}  // namespace Trelix6
