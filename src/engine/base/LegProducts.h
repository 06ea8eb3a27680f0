#pragma once

// The square lengths of the two legs from a step's start and end to a target, and their dot
// product, as an arrival test reads them every frame of a moving object. Worked out two legs
// at a time in SSE2 where there is SSE2: each value is the same float operations on the same
// operands as the plain form (sums and products of two operands taken either way round give
// the same value), so every value has the same bits, NaN aside, whose payload may differ.

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/base/Vector2.h"

namespace engine {

struct LegProducts {
    float before2;  // (target - current).sqrMagnitude()
    float ahead2;   // (target - next).sqrMagnitude()
    float dot;      // Vector2::dot(target - next, target - current)
};

inline LegProducts legProductsPlain(Vector2 current, Vector2 next, Vector2 target) {
    const Vector2 before = target - current;
    const Vector2 ahead = target - next;
    return {before.sqrMagnitude(), ahead.sqrMagnitude(), Vector2::dot(ahead, before)};
}

inline LegProducts legProducts(Vector2 current, Vector2 next, Vector2 target) {
#if defined(__SSE2__)
    const __m128 starts = _mm_setr_ps(current.x, current.y, next.x, next.y);
    const __m128 targets = _mm_setr_ps(target.x, target.y, target.x, target.y);
    const __m128 legs = _mm_sub_ps(targets, starts);                         // bx by ax ay
    const __m128 squares = _mm_mul_ps(legs, legs);                           // bx² by² ax² ay²
    const __m128 sums = _mm_add_ps(squares, _mm_shuffle_ps(squares, squares, _MM_SHUFFLE(2, 3, 0, 1)));
    const __m128 products = _mm_mul_ps(legs, _mm_movehl_ps(legs, legs));     // bx·ax by·ay
    const __m128 dot = _mm_add_ss(products, _mm_shuffle_ps(products, products, _MM_SHUFFLE(1, 1, 1, 1)));
    return {_mm_cvtss_f32(sums), _mm_cvtss_f32(_mm_movehl_ps(sums, sums)), _mm_cvtss_f32(dot)};
#else
    return legProductsPlain(current, next, target);
#endif
}

}  // namespace engine
