#pragma once

#include <emmintrin.h>

#include "engine/physics/Bounds2D.h"
#include "engine/physics/CircleSweep.h"

namespace engine {

// Whether a cast's centre line reaches a box's grown bounds soon enough to count: what
// CircleSweep::Line::entry(bounds) <= cutoff answers, for a line that moves on both axes,
// with the four border distances worked out in one SSE2 lane group (SSE2 is always there on
// x86-64). A cast asks it of every listing its grid walk meets, so it pays to be short and
// to have no branch. Lane by lane the same operations in the same order as Line::entry, so
// the answer is the same bit for bit.
class LineReach {
public:
    // `inverse` as CircleSweep::Line takes it: 1 / direction per axis.
    LineReach(const SweepInput& in, Vector2 inverse) {
        const float grow = in.radius + CircleSweep::kContactSlop + 1e-3f;
        grow_ = _mm_setr_ps(-grow, -grow, grow, grow);
        origin_ = _mm_setr_ps(in.origin.x, in.origin.y, in.origin.x, in.origin.y);
        inverse_ = _mm_setr_ps(inverse.x, inverse.y, inverse.x, inverse.y);
        maxDistance_ = _mm_set_ss(in.maxDistance);
    }

    // Line::entry(bounds) <= cutoff; `cutoff` is finite (not NaN, not infinity).
    bool within(const Bounds2D& bounds, float cutoff) const {
        __m128 enter, exit;
        window(bounds, enter, exit);
        // Entered no later than it is left (which fails for NaN, as the plain test does), and
        // no later than the cutoff.
        const __m128 ok = _mm_and_ps(_mm_cmple_ss(enter, exit), _mm_cmple_ss(enter, _mm_set_ss(cutoff)));
        return (_mm_movemask_ps(ok) & 1) != 0;
    }
    // Where the centre line enters and leaves the grown bounds, each clamped to the line's
    // length (0 .. maxDistance): the window Line::entry works out before it compares the two.
    void window(const Bounds2D& bounds, float& enter, float& exit) const {
        __m128 in, out;
        window(bounds, in, out);
        enter = _mm_cvtss_f32(in);
        exit = _mm_cvtss_f32(out);
    }
    // For a centre inside `box` (not grown): how far the line runs before it leaves the box,
    // clamped to its length. Per axis the larger of the distances to the two borders (the
    // border ahead; the one behind is negative), then the least of the length and the two.
    float untilLeaving(const Bounds2D& box) const {
        const __m128 t = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&box.min.x), origin_), inverse_);
        const __m128 ahead = _mm_max_ps(_mm_movehl_ps(t, t), t);
        const __m128 untilX = _mm_min_ss(ahead, maxDistance_);
        return _mm_cvtss_f32(_mm_min_ss(_mm_shuffle_ps(ahead, ahead, 1), untilX));
    }

private:
    void window(const Bounds2D& bounds, __m128& enter, __m128& exit) const {
        const __m128 b = _mm_loadu_ps(&bounds.min.x);  // min.x, min.y, max.x, max.y
        // ax, ay, bx, by: (min - grow - origin) * inverse and (max + grow - origin) * inverse.
        const __m128 t = _mm_mul_ps(_mm_sub_ps(_mm_add_ps(b, grow_), origin_), inverse_);
        const __m128 far = _mm_movehl_ps(t, t);  // bx, by
        const __m128 low = _mm_min_ps(far, t);   // each axis's nearer border
        const __m128 high = _mm_max_ps(t, far);  // and its farther one
        const __m128 enterX = _mm_max_ss(low, _mm_setzero_ps());
        enter = _mm_max_ss(_mm_shuffle_ps(low, low, 1), enterX);
        const __m128 exitX = _mm_min_ss(high, maxDistance_);
        exit = _mm_min_ss(_mm_shuffle_ps(high, high, 1), exitX);
    }

    __m128 grow_;
    __m128 origin_;
    __m128 inverse_;
    __m128 maxDistance_;
};

}  // namespace engine
