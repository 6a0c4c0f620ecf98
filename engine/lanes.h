#pragma once
// The few vector operations that the engine's filters are written in, once
// for each instruction set: eight doubles at a time with AVX-512, two with
// SSE2, one without either. A filter is one loop over its block in steps of
// kWidth entries, which appends the indices of the entries it keeps to a
// list (appendKept); the last step may run past the block's end, into room
// kept for it, and keptBelow() then drops what it kept there. Each lane
// computes exactly what the scalar operations compute (every operation is
// rounded as IEEE doubles round it), so every variant keeps the same
// entries.
//
// The variant is the widest that the compiler targets, unless the build
// forces one (the CMake option VENDREL_LANES: avx512, sse2 or scalar), so
// that each can be built and tested on one machine. The option applies to
// the sources listed in engine/CMakeLists.txt (VENDREL_LANES_SOURCES), which
// alone may include this header; each variant has a namespace of its own,
// so that two sources built for different variants could not mix them.
//
// Comparisons: greater and less are false when either side is not a number;
// notGreater and notGreaterOrEqual are their negations, true for NaN, as
// !(a > b) is.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#if !defined(VENDREL_LANES_SOURCE)
#error "engine/lanes.h is for the sources in VENDREL_LANES_SOURCES (engine/CMakeLists.txt)"
#endif

#if defined(VENDREL_LANES_AVX512)
#if !defined(__AVX512F__) || !defined(__AVX512VL__)
#error "AVX-512 lanes need a target with AVX-512F and AVX-512VL"
#endif
#elif defined(VENDREL_LANES_SSE2)
#if !defined(__SSE2__)
#error "SSE2 lanes need a target with SSE2"
#endif
#elif !defined(VENDREL_LANES_SCALAR)
#if defined(__AVX512F__) && defined(__AVX512VL__)
#define VENDREL_LANES_AVX512
#elif defined(__SSE2__)
#define VENDREL_LANES_SSE2
#else
#define VENDREL_LANES_SCALAR
#endif
#endif

#if defined(VENDREL_LANES_AVX512)
#include <immintrin.h>
#elif defined(VENDREL_LANES_SSE2)
#include <emmintrin.h>
#endif

namespace vendrel::lanes {

// Room past the end of a filtered block's arrays, which the last step of a
// filter may read (what it finds there means nothing), and past the most
// entries of a kept list, where appendKept may store; the same on every
// variant, so that the buffers are too.
inline constexpr std::size_t kPadding = 8;

// The count of the first `kept` indices of `out` (in rising order) that are
// below `end`: those of the entries of the block.
inline std::size_t keptBelow(const std::uint32_t* out, std::size_t kept, std::size_t end) {
  while (kept > 0 && out[kept - 1] >= end) --kept;
  return kept;
}

#if defined(VENDREL_LANES_AVX512)
inline namespace avx512 {

inline constexpr const char* kVariant = "avx512";
inline constexpr std::size_t kWidth = 8;
using Doubles = __m512d;
struct Mask {
  __mmask8 bits;
};

inline Doubles load(const double* p) { return _mm512_loadu_pd(p); }
inline Doubles splat(double v) { return _mm512_set1_pd(v); }
inline Doubles add(Doubles a, Doubles b) { return _mm512_add_pd(a, b); }
inline Doubles sub(Doubles a, Doubles b) { return _mm512_sub_pd(a, b); }
inline Doubles mul(Doubles a, Doubles b) { return _mm512_mul_pd(a, b); }
inline Doubles abs(Doubles a) { return _mm512_abs_pd(a); }
inline Mask greater(Doubles a, Doubles b) { return {_mm512_cmp_pd_mask(a, b, _CMP_GT_OQ)}; }
inline Mask less(Doubles a, Doubles b) { return {_mm512_cmp_pd_mask(a, b, _CMP_LT_OQ)}; }
inline Mask notGreater(Doubles a, Doubles b) { return {_mm512_cmp_pd_mask(a, b, _CMP_NGT_UQ)}; }
inline Mask notGreaterOrEqual(Doubles a, Doubles b) { return {_mm512_cmp_pd_mask(a, b, _CMP_NGE_UQ)}; }
// Whether the bits `bits` of each lane's 64-bit pattern are all 0.
inline Mask bitsClear(Doubles a, std::uint64_t bits) {
  return {_mm512_testn_epi64_mask(_mm512_castpd_si512(a), _mm512_set1_epi64(static_cast<long long>(bits)))};
}
// Whether each of the pointers at p differs from `other`.
template <typename T>
Mask differ(T* const* p, std::type_identity_t<T>* other) {
  const __m512i others = _mm512_set1_epi64(static_cast<long long>(std::bit_cast<std::uintptr_t>(other)));
  return {_mm512_cmpneq_epi64_mask(_mm512_loadu_si512(p), others)};
}
inline Mask operator&(Mask a, Mask b) { return {static_cast<__mmask8>(a.bits & b.bits)}; }
inline Mask operator|(Mask a, Mask b) { return {static_cast<__mmask8>(a.bits | b.bits)}; }
// a and not b.
inline Mask andNot(Mask a, Mask b) { return {static_cast<__mmask8>(a.bits & ~b.bits)}; }

// Stores the indices first + lane of the lanes in `keep`, in order, at
// out[count..] and returns the new count; `out` has room for kPadding
// entries past count. The indices are packed in a register and stored
// whole: a packing store straight to memory is slow on some processors.
inline std::size_t appendKept(std::uint32_t* out, std::size_t count, Mask keep, std::size_t first) {
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i indices = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(first)), lanes);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + count), _mm256_maskz_compress_epi32(keep.bits, indices));
  return count + static_cast<std::size_t>(std::popcount(static_cast<unsigned>(keep.bits)));
}

}  // namespace avx512
#elif defined(VENDREL_LANES_SSE2)
inline namespace sse2 {

inline constexpr const char* kVariant = "sse2";
inline constexpr std::size_t kWidth = 2;
using Doubles = __m128d;
// All ones in a lane that holds, all zeros in one that does not.
struct Mask {
  __m128d bits;
};

// Two doubles as two 8-byte loads: the blocks are written a double at a
// time just before they are filtered, and one 16-byte load of two such
// stores waits for them to reach the cache instead of taking them from the
// store buffer.
inline Doubles load(const double* p) { return _mm_loadh_pd(_mm_load_sd(p), p + 1); }
inline Doubles splat(double v) { return _mm_set1_pd(v); }
inline Doubles add(Doubles a, Doubles b) { return _mm_add_pd(a, b); }
inline Doubles sub(Doubles a, Doubles b) { return _mm_sub_pd(a, b); }
inline Doubles mul(Doubles a, Doubles b) { return _mm_mul_pd(a, b); }
inline Doubles abs(Doubles a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }
inline Mask greater(Doubles a, Doubles b) { return {_mm_cmpgt_pd(a, b)}; }
inline Mask less(Doubles a, Doubles b) { return {_mm_cmplt_pd(a, b)}; }
inline Mask notGreater(Doubles a, Doubles b) { return {_mm_cmpngt_pd(a, b)}; }
inline Mask notGreaterOrEqual(Doubles a, Doubles b) { return {_mm_cmpnge_pd(a, b)}; }
// A 64-bit lane holds where both of its 32-bit halves do.
inline __m128i bothHalves(__m128i halves) {
  return _mm_and_si128(halves, _mm_shuffle_epi32(halves, _MM_SHUFFLE(2, 3, 0, 1)));
}
inline Mask bitsClear(Doubles a, std::uint64_t bits) {
  const __m128i masked = _mm_and_si128(_mm_castpd_si128(a), _mm_set1_epi64x(static_cast<long long>(bits)));
  return {_mm_castsi128_pd(bothHalves(_mm_cmpeq_epi32(masked, _mm_setzero_si128())))};
}
template <typename T>
Mask differ(T* const* p, std::type_identity_t<T>* other) {
  const __m128i others = _mm_set1_epi64x(static_cast<long long>(std::bit_cast<std::uintptr_t>(other)));
  const __m128i same = bothHalves(_mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), others));
  return {_mm_castsi128_pd(_mm_xor_si128(same, _mm_set1_epi32(-1)))};
}
inline Mask operator&(Mask a, Mask b) { return {_mm_and_pd(a.bits, b.bits)}; }
inline Mask operator|(Mask a, Mask b) { return {_mm_or_pd(a.bits, b.bits)}; }
inline Mask andNot(Mask a, Mask b) { return {_mm_andnot_pd(b.bits, a.bits)}; }

// As the AVX-512 appendKept: each index is stored, and counted only if
// kept, without a branch.
inline std::size_t appendKept(std::uint32_t* out, std::size_t count, Mask keep, std::size_t first) {
  const int bits = _mm_movemask_pd(keep.bits);
  out[count] = static_cast<std::uint32_t>(first);
  count += static_cast<unsigned>(bits & 1);
  out[count] = static_cast<std::uint32_t>(first + 1);
  return count + static_cast<unsigned>(bits >> 1);
}

}  // namespace sse2
#else
inline namespace scalar {

inline constexpr const char* kVariant = "scalar";
inline constexpr std::size_t kWidth = 1;
using Doubles = double;
struct Mask {
  bool bits;
};

inline Doubles load(const double* p) { return *p; }
inline Doubles splat(double v) { return v; }
inline Doubles add(Doubles a, Doubles b) { return a + b; }
inline Doubles sub(Doubles a, Doubles b) { return a - b; }
inline Doubles mul(Doubles a, Doubles b) { return a * b; }
inline Doubles abs(Doubles a) { return std::fabs(a); }
inline Mask greater(Doubles a, Doubles b) { return {a > b}; }
inline Mask less(Doubles a, Doubles b) { return {a < b}; }
inline Mask notGreater(Doubles a, Doubles b) { return {!(a > b)}; }
inline Mask notGreaterOrEqual(Doubles a, Doubles b) { return {!(a >= b)}; }
inline Mask bitsClear(Doubles a, std::uint64_t bits) { return {(std::bit_cast<std::uint64_t>(a) & bits) == 0}; }
template <typename T>
Mask differ(T* const* p, std::type_identity_t<T>* other) {
  return {*p != other};
}
inline Mask operator&(Mask a, Mask b) { return {a.bits && b.bits}; }
inline Mask operator|(Mask a, Mask b) { return {a.bits || b.bits}; }
inline Mask andNot(Mask a, Mask b) { return {a.bits && !b.bits}; }

inline std::size_t appendKept(std::uint32_t* out, std::size_t count, Mask keep, std::size_t first) {
  out[count] = static_cast<std::uint32_t>(first);
  return count + (keep.bits ? 1 : 0);
}

}  // namespace scalar
#endif

}  // namespace vendrel::lanes
