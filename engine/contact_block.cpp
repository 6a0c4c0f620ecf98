#include "engine/contact_block.h"

#include <cstdint>

#include "engine/cell.h"
#include "engine/lanes.h"
#include "engine/node.h"

namespace vendrel {

namespace {
// The cell itself and the neighbours at (0, +1), (+1, -1), (+1, 0), (+1, +1):
// with every cell doing the same, each pair of nodes in the same or adjacent
// cells is visited exactly once.
constexpr std::size_t kFirstForwardNeighbour = 4;

// A pair is certainly apart, and can be passed over, when d =
// fl(sqrt(squared)) is certainly not below r (most pairs of the contact
// loop are far apart). If squared > fl(fl(r * r) * (1 + 2^-40)), which is at
// least r^2 (1 + 2^-40)(1 - u)^2 > r^2 (u = 2^-53, with r * r in the normal
// range), then sqrt(squared) > r, and since r is a double and rounding is
// monotonic, fl(sqrt(squared)) >= r. When r has at most 26 significant bits
// (sums of sizes like 8 + 8 do), r * r is exact and squared >= r * r is
// enough: then sqrt(squared) >= r, so again fl(sqrt(squared)) >= r. That
// settles the pairs that just touch, as the nodes of a grid do. An r that is
// not above 0 (or NaN) makes no contact either, as d >= 0. Below 2^-500 the
// square may leave the normal range, and such pairs always go to the full
// test; so do pairs with a NaN, as the comparisons that would pass them
// over are false.
constexpr std::uint64_t kLowSignificandBits = (std::uint64_t{1} << 27) - 1;
constexpr double kSmallestFilteredR = 0x1p-500;
// The factor on r * r beyond which an inexact square is certainly passed.
constexpr double kInexactSquareMargin = 1 + 0x1p-40;

}  // namespace

void gatherContactBlock(const Cell& cell, ContactBlock& block) {
  std::size_t count = 0;
  for (std::size_t k = kFirstForwardNeighbour; k < 9; ++k) {
    if (const Cell* other = cell.neighbour(k)) count += other->nodes.size();
  }
  block.count = count;
  if (block.nodes.size() < count) {
    block.x.resize(count + lanes::kPadding);
    block.y.resize(count + lanes::kPadding);
    block.size.resize(count + lanes::kPadding);
    block.nodes.resize(count);
    block.near.resize(count + lanes::kPadding);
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
  using namespace lanes;
  const double* xs = block.x.data();
  const double* ys = block.y.data();
  const double* sizes = block.size.data();
  const Doubles px = splat(p.x);
  const Doubles py = splat(p.y);
  const Doubles ps = splat(p.size);
  const Doubles zero = splat(0);
  const Doubles tiny = splat(kSmallestFilteredR);
  const Doubles widen = splat(kInexactSquareMargin);
  std::size_t count = 0;
  for (std::size_t t = first; t < block.count; t += kWidth) {
    const Doubles dx = sub(load(xs + t), px);
    const Doubles dy = sub(load(ys + t), py);
    const Doubles squared = add(mul(dx, dx), mul(dy, dy));
    const Doubles r = add(ps, load(sizes + t));
    const Doubles square = mul(r, r);
    // Near: r above 0, and below 2^-500 or not certainly apart.
    const Mask exact = bitsClear(r, kLowSignificandBits);
    const Mask notApart = (exact & notGreaterOrEqual(squared, square)) |
                          andNot(notGreater(squared, mul(square, widen)), exact);
    const Mask near = greater(r, zero) & (less(r, tiny) | notApart);
    count = appendKept(out, count, near, t);
  }
  return keptBelow(out, count, block.count);
}

}  // namespace vendrel
