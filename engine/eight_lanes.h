#pragma once
// What the filters that test eight block entries at a time (with AVX-512)
// share: the lanes of a last, short group, and the packing of the kept
// entries' indices into a list.

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__AVX512F__) && defined(__AVX512VL__)
#include <immintrin.h>
#endif

namespace vendrel {

// Room that a list filled by appendKept needs past the most entries it can
// keep (a list filled otherwise may have it too, so that its buffer is the
// same on every build).
inline constexpr std::size_t kKeptListPadding = 8;

#if defined(__AVX512F__) && defined(__AVX512VL__)

// The lanes of a group that hold entries, with `left` entries still to test.
inline __mmask8 lanesLeft(std::size_t left) {
  return left >= 8 ? __mmask8{0xff} : static_cast<__mmask8>((1U << left) - 1);
}

// Stores the indices first + lane of the lanes in `keep`, in order, at
// out[count..] and returns the new count. They are packed in a register and
// stored whole (a packing store straight to memory is slow on some
// processors), so `out` has room for kKeptListPadding entries past count.
inline std::size_t appendKept(std::uint32_t* out, std::size_t count, __mmask8 keep, std::size_t first) {
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i indices = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(first)), lanes);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + count), _mm256_maskz_compress_epi32(keep, indices));
  return count + static_cast<std::size_t>(std::popcount(static_cast<unsigned>(keep)));
}

#endif

}  // namespace vendrel
