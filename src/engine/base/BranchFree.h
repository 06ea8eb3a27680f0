#pragma once

// Small float helpers for per-frame code: each is one SSE instruction where the plain form
// it names costs the compiler a branch or a library call, and gives exactly that form's value.

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

// std::sqrt of a value that cannot be negative (a sum of squares). std::sqrt keeps a test and
// a library call for a negative argument, only to set errno; sqrtss alone gives the same
// correctly rounded result (NaN stays NaN), without a branch in every length.
inline float sqrtNonNegative(float v) {
#if defined(__SSE__) && defined(__GNUC__)
    asm("sqrtss %0, %0" : "+x"(v));
    return v;
#else
    return std::sqrt(v);
#endif
}

// std::max(0.0f, v): v when above 0, else +0 (for -0 and NaN too), as one maxss; the
// compiler keeps a branch for the plain form, which must give +0 for -0.
inline float positivePart(float v) {
#if defined(__SSE2__)
    return _mm_cvtss_f32(_mm_max_ss(_mm_set_ss(v), _mm_setzero_ps()));
#else
    return v > 0.0f ? v : 0.0f;
#endif
}

// std::min(a, b), that is b < a ? b : a (a when either is NaN), as one minss.
inline float lesserOf(float a, float b) {
#if defined(__SSE2__)
    return _mm_cvtss_f32(_mm_min_ss(_mm_set_ss(b), _mm_set_ss(a)));
#else
    return b < a ? b : a;
#endif
}

}  // namespace engine
