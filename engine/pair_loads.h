#pragma once
// Loading two doubles into one SSE2 register for the filters that test two
// block entries at a time.

#if defined(__SSE2__)
#include <emmintrin.h>

namespace vendrel {

// Two doubles as two 8-byte loads: the blocks are written a double at a
// time just before they are filtered, and one 16-byte load of two such
// stores waits for them to reach the cache instead of taking them from the
// store buffer.
inline __m128d loadPair(const double* p) { return _mm_loadh_pd(_mm_load_sd(p), p + 1); }

}  // namespace vendrel
#endif
