#include "engine/contact_block.h"

#include <bit>
#include <cstdint>

#include "engine/cell.h"
#include "engine/eight_lanes.h"
#include "engine/node.h"
#include "engine/pair_loads.h"

namespace vendrel {

namespace {
// The cell itself and the neighbours at (0, +1), (+1, -1), (+1, 0), (+1, +1):
// with every cell doing the same, each pair of nodes in the same or adjacent
// cells is visited exactly once.
constexpr std::size_t kFirstForwardNeighbour = 4;

// Whether d = fl(sqrt(squared)) is certainly not below r, so that the pair
// can be passed over (most pairs of the contact loop are far apart). If
// squared > fl(fl(r * r) * (1 + 2^-40)), which is at least
// r^2 (1 + 2^-40)(1 - u)^2 > r^2 (u = 2^-53, with r * r in the normal
// range), then sqrt(squared) > r, and since r is a double and rounding is
// monotonic, fl(sqrt(squared)) >= r. When r has at most 26 significant bits
// (sums of sizes like 8 + 8 do), r * r is exact and squared >= r * r is
// enough: then sqrt(squared) >= r, so again fl(sqrt(squared)) >= r. That
// settles the pairs that just touch, as the nodes of a grid do. An r that is
// not above 0 (or NaN) makes no contact either, as d >= 0. Comparisons with
// NaN are false, which leaves such pairs to the full test.
constexpr std::uint64_t kLowSignificandBits = (std::uint64_t{1} << 27) - 1;
// Below this r the square may leave the normal range: such pairs always go
// to the full test.
constexpr double kSmallestFilteredR = 0x1p-500;
// The factor on r * r beyond which an inexact square is certainly passed.
constexpr double kInexactSquareMargin = 1 + 0x1p-40;

bool squareIsExact(double r) { return (std::bit_cast<std::uint64_t>(r) & kLowSignificandBits) == 0; }

bool certainlyApart(double squared, double r) {
  if (!(r > 0)) return true;
  if (!(r >= kSmallestFilteredR)) return false;
  const double square = r * r;
  return squareIsExact(r) ? squared >= square : squared > square * kInexactSquareMargin;
}

}  // namespace

void gatherContactBlock(const Cell& cell, ContactBlock& block) {
  std::size_t count = 0;
  for (std::size_t k = kFirstForwardNeighbour; k < 9; ++k) {
    if (const Cell* other = cell.neighbour(k)) count += other->nodes.size();
  }
  block.count = count;
  if (block.nodes.size() < count) {
    block.x.resize(count);
    block.y.resize(count);
    block.size.resize(count);
    block.nodes.resize(count);
    block.near.resize(count + kKeptListPadding);
  }
  std::size_t i = 0;
  for (std::size_t k = kFirstForwardNeighbour; k < 9; ++k) {
    const Cell* other = cell.neighbour(k);
    if (other == nullptr) continue;
    for (Node* q : other->nodes) {
      block.x[i] = q->x;
      block.y[i] = q->y;
      block.size[i] = q->size;
      block.nodes[i] = q;
      ++i;
    }
  }
}

std::size_t nearIndices(const ContactBlock& block, const Node& p, std::size_t first, std::uint32_t* out) {
  const double px = p.x;
  const double py = p.y;
  const double ps = p.size;
  const double* xs = block.x.data();
  const double* ys = block.y.data();
  const double* sizes = block.size.data();
  std::size_t count = 0;
  std::size_t t = first;
#if defined(__AVX512F__) && defined(__AVX512VL__)
  // Eight at a time, the last few under a mask, with the comparisons of the
  // two-at-a-time loop below; the indices of the lanes that may touch are
  // packed into `out` in order.
  const __m512d vx = _mm512_set1_pd(px);
  const __m512d vy = _mm512_set1_pd(py);
  const __m512d vs = _mm512_set1_pd(ps);
  const __m512d zero = _mm512_setzero_pd();
  const __m512d tiny = _mm512_set1_pd(kSmallestFilteredR);
  const __m512d widen = _mm512_set1_pd(kInexactSquareMargin);
  const __m512i lowBits = _mm512_set1_epi64(static_cast<long long>(kLowSignificandBits));
  for (; t < block.count; t += 8) {
    const __mmask8 valid = lanesLeft(block.count - t);
    const __m512d dx = _mm512_sub_pd(_mm512_maskz_loadu_pd(valid, xs + t), vx);
    const __m512d dy = _mm512_sub_pd(_mm512_maskz_loadu_pd(valid, ys + t), vy);
    const __m512d squared = _mm512_add_pd(_mm512_mul_pd(dx, dx), _mm512_mul_pd(dy, dy));
    const __m512d r = _mm512_add_pd(vs, _mm512_maskz_loadu_pd(valid, sizes + t));
    const __m512d square = _mm512_mul_pd(r, r);
    const __mmask8 exact = _mm512_testn_epi64_mask(_mm512_castpd_si512(r), lowBits);
    const __mmask8 notApart =
        (exact & _mm512_cmp_pd_mask(squared, square, _CMP_NGE_UQ)) |
        (~exact & _mm512_cmp_pd_mask(squared, _mm512_mul_pd(square, widen), _CMP_NGT_UQ));
    const __mmask8 near = valid & _mm512_cmp_pd_mask(r, zero, _CMP_GT_OQ) &
                          (_mm512_cmp_pd_mask(r, tiny, _CMP_LT_OQ) | notApart);
    count = appendKept(out, count, near, t);
  }
#elif defined(__SSE2__)
  // Two at a time, as certainlyApart() decides: near when r is above 0 and
  // either below 2^-500 or not certainly apart ("not greater" and "not
  // greater or equal" are true for NaN, as !(a > b) is). A lane's r squares
  // exactly when the low 27 bits of its significand, in its low 32-bit half,
  // are zero.
  const __m128d vx = _mm_set1_pd(px);
  const __m128d vy = _mm_set1_pd(py);
  const __m128d vs = _mm_set1_pd(ps);
  const __m128d zero = _mm_setzero_pd();
  const __m128d tiny = _mm_set1_pd(kSmallestFilteredR);
  const __m128d widen = _mm_set1_pd(kInexactSquareMargin);
  const __m128i lowBits = _mm_set1_epi64x(static_cast<long long>(kLowSignificandBits));
  for (; t + 2 <= block.count; t += 2) {
    const __m128d dx = _mm_sub_pd(loadPair(xs + t), vx);
    const __m128d dy = _mm_sub_pd(loadPair(ys + t), vy);
    const __m128d squared = _mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy));
    const __m128d r = _mm_add_pd(vs, loadPair(sizes + t));
    const __m128d square = _mm_mul_pd(r, r);
    const __m128i low = _mm_cmpeq_epi32(_mm_and_si128(_mm_castpd_si128(r), lowBits), _mm_setzero_si128());
    const __m128d exact = _mm_castsi128_pd(_mm_shuffle_epi32(low, _MM_SHUFFLE(2, 2, 0, 0)));
    const __m128d notApart = _mm_or_pd(_mm_and_pd(exact, _mm_cmpnge_pd(squared, square)),
                                       _mm_andnot_pd(exact, _mm_cmpngt_pd(squared, _mm_mul_pd(square, widen))));
    const __m128d near = _mm_and_pd(_mm_cmpgt_pd(r, zero), _mm_or_pd(_mm_cmplt_pd(r, tiny), notApart));
    const int mask = _mm_movemask_pd(near);
    out[count] = static_cast<std::uint32_t>(t);
    count += static_cast<unsigned>(mask & 1);
    out[count] = static_cast<std::uint32_t>(t + 1);
    count += static_cast<unsigned>(mask >> 1);
  }
#endif
  for (; t < block.count; ++t) {
    const double dx = xs[t] - px;
    const double dy = ys[t] - py;
    out[count] = static_cast<std::uint32_t>(t);
    count += certainlyApart(dx * dx + dy * dy, ps + sizes[t]) ? 0 : 1;
  }
  return count;
}

}  // namespace vendrel
