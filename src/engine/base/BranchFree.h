#pragma once

// Small float and condition helpers for per-frame code whose conditions change from call to
// call, where a branch per test would often be guessed wrong. Each gives exactly the value
// of the plain form it names.

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

// `v` as it stands, hidden from the optimiser, so that a condition built without branches
// (every part tested, then combined with & and |) is not split back into one branch per part.
inline bool keptWhole(bool v) {
#if defined(__GNUC__)
    asm("" : "+r"(v));
#endif
    return v;
}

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
