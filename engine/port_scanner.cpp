#include "engine/port_scanner.h"

#include <cmath>

#include "engine/cell.h"
#include "engine/node.h"

namespace vendrel {

// Why a candidate is never dropped that the block search would pick.
//
// Let N be the scanning node (centre n, size s, search radius r = s * 0.5)
// and C a block node (centre c, size t); u = 2^-53 is the unit roundoff and
// fl() a rounded operation.
//
// 1. A port direction component is a * sin + b * cos with one of a, b zero
//    and the other +-1, so it is +-sin, +-cos or a signed zero, at most 1 in
//    magnitude; hence |fl(t * d)| <= |t|, and a port point Q of C satisfies
//    |Q.x - c.x| <= |t| + u (|c.x| + |t|). Likewise N's port point P and n.
// 2. The search takes Q only if d2 = fl(fl(ex^2) + fl(ey^2)) <= best, where
//    ex = fl(P.x - Q.x) and best <= fl(r * r). A rounded sum of non-negative
//    terms is at least each term, so fl(ex^2) <= r^2 (1 + u), which gives
//    |P.x - Q.x| <= |r| (1 + 3u) + 2^-511 (the last term for squares below
//    the normal range).
// 3. So |n.x - c.x| <= |s| + |r| (1 + 3u) + |t| + u (|n.x| + |s| + |c.x| + |t|)
//    + 2^-511, and the same along y.
// 4. The filter compares fl(|n.x - c.x|) and fl(|n.y - c.y|), each at most
//    (1 + u) times the true distance, with one bound computed from
//    non-negative terms in a few roundings, each losing at most a factor
//    (1 - u):
//      (|s| + |r|)(1 + e) + (|n.x| + |n.y|) e + f  +  |t| (1 + e) + (|c.x| + |c.y|) e,
//    with e = 2^-30 and f = 1e-150. Since e exceeds 8u by far and f exceeds
//    2 * 2^-511, the computed bound is still above (1 + u) times the right
//    side of step 3 along either axis, so a node that the search could take
//    always passes.
// Values that are not finite: the filter rejects only when the distance is
// greater than the bound, so a NaN on either side keeps the candidate. An
// infinite distance against a finite bound means an infinite or overflowing
// port coordinate, whose d2 cannot pass a finite best. When r * r or the
// node's own part of the bound is not finite, nothing is filtered.

namespace {

constexpr double kRelativeSlack = 0x1p-30;
constexpr double kAbsoluteSlack = 1e-150;

// The scanning node's part of the bound.
double ownReach(const Node& n) {
  return (std::fabs(n.size) + std::fabs(n.size * 0.5)) * (1 + kRelativeSlack) +
         (std::fabs(n.x) + std::fabs(n.y)) * kRelativeSlack + kAbsoluteSlack;
}

// A block node's part of the bound.
double candidateReach(const Node& c) {
  return std::fabs(c.size) * (1 + kRelativeSlack) + (std::fabs(c.x) + std::fabs(c.y)) * kRelativeSlack;
}

}  // namespace

void PortScanner::startCell(const Cell& cell) {
  cell_ = &cell;
  blockReady_ = false;
}

void PortScanner::startNode(const Node& node) {
  node_ = &node;
  candidatesReady_ = false;
}

void PortScanner::gatherBlock() {
  std::size_t count = 0;
  for (const Cell* cell : cell_->neighbours) count += cell == nullptr ? 0 : cell->nodes.size();
  blockX_.resize(count);
  blockY_.resize(count);
  blockReach_.resize(count);
  blockNodes_.resize(count);
  std::size_t i = 0;
  for (const Cell* cell : cell_->neighbours) {
    if (cell == nullptr) continue;
    for (const Node* node : cell->nodes) {
      blockX_[i] = node->x;
      blockY_[i] = node->y;
      blockReach_[i] = candidateReach(*node);
      blockNodes_[i] = node;
      ++i;
    }
  }
  blockReady_ = true;
}

void PortScanner::chooseCandidates() {
  if (!blockReady_) gatherBlock();
  const Node& n = *node_;
  const double radius = n.size * 0.5;
  const double own = ownReach(n);
  // A bound of infinity keeps every node.
  const double bound = std::isfinite(radius * radius) && std::isfinite(own) ? own : INFINITY;
  const double nx = n.x;
  const double ny = n.y;
  const std::size_t count = blockNodes_.size();
  const double* xs = blockX_.data();
  const double* ys = blockY_.data();
  const double* reach = blockReach_.data();
  const Node* const* nodes = blockNodes_.data();
  candidates_.resize(count);
  const Node** out = candidates_.data();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double limit = bound + reach[i];
    // Not "far" on either axis; a NaN distance keeps the candidate.
    const unsigned near = static_cast<unsigned>(!(std::fabs(nx - xs[i]) > limit)) &
                          static_cast<unsigned>(!(std::fabs(ny - ys[i]) > limit)) &
                          static_cast<unsigned>(nodes[i] != &n);
    out[kept] = nodes[i];
    kept += near;
  }
  candidates_.resize(kept);
  candidatesReady_ = true;
}

std::int32_t PortScanner::scan(int port) {
  if (!candidatesReady_) chooseCandidates();
  // The block search's own arithmetic and tie rule (Cell::portSignalNear):
  // the candidates' port points in block order, later wins ties.
  const PortVector p = node_->portPoint(port);
  const double radius = node_->size * 0.5;
  double best = radius * radius;
  std::int32_t value = 0;
  for (const Node* node : candidates_) {
    for (int q = 0; q < 4; ++q) {
      const PortVector c = node->portPoint(q);
      const double d2 = (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y);
      if (d2 <= best) {
        value = node->signal[static_cast<std::size_t>(q)];
        best = d2;
      }
    }
  }
  return value;
}

}  // namespace vendrel
