/*
 * Walks a cast's hits in order to pick the next contact, then tests whether the entry after it
 * makes a corner, reading nothing at or past n.
 */
#include "play/ball/NextContact.h"

namespace Trelix6 {

NextContact FindNextContactByScan(const engine::CircleCastHit2D* hits, int n, const engine::Collider2DComponent* last) {
    bool skippedBefore = false;
    for (int i = 0; i < n; ++i) {
        if (hits[i].collider == last) {
            skippedBefore = true;
            continue;
        }
        // With hits on last, then B, at equal centres this gives {1, true}; at different centres,
        // {1, false}.
        if (skippedBefore && i > 0 && hits[i - 1].collider == last && hits[i - 1].centroid == hits[i].centroid)
            return {i, true};
        return {i, false};
    }
    return {};
}

bool IsCornerContactByScan(const engine::CircleCastHit2D* hits, int n, int found,
                           const engine::Collider2DComponent* last) {
    const int partner = found + 1;
    // The bound is tested first, so a contact in the final entry never reads hits[n]; found must
    // not be -1.
    return partner < n && hits[found].distance > 0.0f && hits[partner].collider != last &&
           hits[partner].collider != hits[found].collider && hits[partner].centroid == hits[found].centroid;
}

}  // namespace Trelix6
