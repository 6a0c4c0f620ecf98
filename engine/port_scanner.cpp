#include "engine/port_scanner.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/cell.h"
#include "engine/lanes.h"
#include "engine/node.h"
#include "engine/rounding_slack.h"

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
//
// Each scan then passes over the candidates whose centre is too far from
// the scanning port point P itself, by the same argument with P for n and
// 0 for s (P is a given double, so step 1 costs nothing on its side): the
// bound is |r| (1 + e) + (|P.x| + |P.y|) e + f + |t| (1 + e) + (|c.x| + |c.y|) e.

namespace {

// The scanning node's part of the bound.
double ownReach(const Node& n) {
  return (std::fabs(n.size) + std::fabs(n.size * 0.5)) * (1 + kRelativeSlack) +
         (std::fabs(n.x) + std::fabs(n.y)) * kRelativeSlack + kAbsoluteSlack;
}

// The buffers only grow, so that refilling them never clears them first.
template <typename T>
void growTo(std::vector<T>& v, std::size_t n) {
  if (v.size() < n) v.resize(n);
}

// A scanning port point's part of the bound.
double pointReach(PortVector p, double radius) {
  return std::fabs(radius) * (1 + kRelativeSlack) + (std::fabs(p.x) + std::fabs(p.y)) * kRelativeSlack +
         kAbsoluteSlack;
}

// A block node's part of the bound.
double candidateReach(const Node& c) {
  return std::fabs(c.size) * (1 + kRelativeSlack) + (std::fabs(c.x) + std::fabs(c.y)) * kRelativeSlack;
}

}  // namespace

void PortScanner::startCell(const Cell& cell) {
  cell_ = &cell;
  blockReady_ = false;
  remember_ = false;
}

void PortScanner::startCell(Cell& cell, std::uint8_t generation) {
  cell_ = &cell;
  blockReady_ = false;
  remember_ = generation != 0;
  if (!remember_ || cell.scansStill(generation)) return;
  for (const Node* node : cell.nodes) node->scratch.scanKnown = 0;
  cell.markScansStill(generation);
}

void PortScanner::startNode(const Node& node) {
  node_ = &node;
  candidatesReady_ = false;
}

void PortScanner::gatherBlock() {
  // Each neighbour is read once: another thread may link in a new (empty)
  // cell meanwhile.
  std::array<const Cell*, 9> block;
  std::size_t count = 0;
  for (std::size_t k = 0; k < block.size(); ++k) {
    block[k] = cell_->neighbourNow(k);
    count += block[k] == nullptr ? 0 : block[k]->nodes.size();
  }
  blockCount_ = count;
  // With room past the block for the candidates' filter (lanes.h).
  growTo(blockX_, count + lanes::kPadding);
  growTo(blockY_, count + lanes::kPadding);
  growTo(blockReach_, count + lanes::kPadding);
  growTo(blockNodes_, count + lanes::kPadding);
  std::size_t i = 0;
  for (std::size_t k = 0; k < block.size(); ++k) {
    blockFirst_[k] = static_cast<std::uint32_t>(i);
    const Cell* cell = block[k];
    if (cell == nullptr) continue;
    for (Node* node : cell->nodes) {
      blockX_[i] = node->x;
      blockY_[i] = node->y;
      blockReach_[i] = candidateReach(*node);
      blockNodes_[i] = node;
      ++i;
    }
  }
  blockFirst_[9] = static_cast<std::uint32_t>(i);
  blockReady_ = true;
}

void PortScanner::chooseCandidates() {
  if (!blockReady_) gatherBlock();
  const Node& n = *node_;
  const double radius = n.size * 0.5;
  const double own = ownReach(n);
  // A bound of infinity keeps every node.
  const double bound = std::isfinite(radius * radius) && std::isfinite(own) ? own : INFINITY;
  filtering_ = bound != INFINITY;
  const double nx = n.x;
  const double ny = n.y;
  const std::size_t count = blockCount_;
  const double* xs = blockX_.data();
  const double* ys = blockY_.data();
  const double* reach = blockReach_.data();
  const Node* const* nodes = blockNodes_.data();
  growTo(candidates_, count + lanes::kPadding);
  std::uint32_t* out = candidates_.data();
  std::size_t kept = 0;
  using namespace lanes;
  const Doubles vx = splat(nx);
  const Doubles vy = splat(ny);
  const Doubles vbound = splat(bound);
  for (std::size_t i = 0; i < count; i += kWidth) {
    const Doubles limit = add(vbound, load(reach + i));
    const Doubles dx = abs(sub(vx, load(xs + i)));
    const Doubles dy = abs(sub(vy, load(ys + i)));
    // Not "far" on either axis; a NaN distance keeps the candidate.
    const Mask near = notGreater(dx, limit) & notGreater(dy, limit) & differ(nodes + i, &n);
    kept = appendKept(out, kept, near, i);
  }
  candidateCount_ = keptBelow(out, kept, count);
  candidatesReady_ = true;
}

std::int32_t PortScanner::scan(int port) {
  std::uint32_t place = 0;
  int taken = 0;
  if (!remember_) return search(port, place, taken);
  const unsigned bit = 1U << (port & 3);
  NodeScratch& notes = node_->scratch;
  std::uint16_t& source = notes.scanSource[static_cast<std::size_t>(port & 3)];
  if ((notes.scanKnown & bit) != 0) return valueAt(source);
  const std::int32_t value = search(port, place, taken);
  if (encodeSource(place, taken, source)) notes.scanKnown = static_cast<std::uint8_t>(notes.scanKnown | bit);
  return value;
}

bool PortScanner::encodeSource(std::uint32_t place, int port, std::uint16_t& source) const {
  if (place == UINT32_MAX) {
    source = kNoSource;
    return true;
  }
  std::size_t k = 8;
  while (blockFirst_[k] > place) --k;
  const std::uint32_t slot = place - blockFirst_[k];
  // Neighbour (4 bits), slot (10 bits), port (2 bits); a slot beyond that
  // is searched for every time.
  if (slot >= 1024) return false;
  source = static_cast<std::uint16_t>(k << 12 | slot << 2 | static_cast<std::uint32_t>(port & 3));
  return true;
}

std::int32_t PortScanner::valueAt(std::uint16_t source) const {
  if (source == kNoSource) return 0;
  const Cell* cell = cell_->neighbourNow(source >> 12);
  const Node* node = cell->nodes[static_cast<std::size_t>(source >> 2 & 0x3FF)];
  return node->signal[source & 3U];
}

std::int32_t PortScanner::search(int port, std::uint32_t& place, int& takenPort) {
  if (!candidatesReady_) chooseCandidates();
  // The block search's own arithmetic and tie rule (Cell::portSignalNear):
  // the candidates' port points in block order, later wins ties.
  const PortVector p = node_->portPoint(port);
  const double radius = node_->size * 0.5;
  double best = radius * radius;
  std::int32_t value = 0;
  const double own = filtering_ ? pointReach(p, radius) : INFINITY;
  // The candidates near enough to this port point, picked out without
  // branches (which of them are is hard to foresee).
  const std::size_t count = candidateCount_;
  growTo(near_, count);
  std::uint32_t* near = near_.data();
  std::size_t kept = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint32_t i = candidates_[k];
    const double limit = own + blockReach_[i];
    near[kept] = i;
    kept += static_cast<unsigned>(!(std::fabs(p.x - blockX_[i]) > limit)) &
            static_cast<unsigned>(!(std::fabs(p.y - blockY_[i]) > limit));
  }
  place = UINT32_MAX;
  for (std::size_t k = 0; k < kept; ++k) {
    const Node* node = blockNodes_[near[k]];
    for (int q = 0; q < 4; ++q) {
      const PortVector c = node->portPoint(q);
      const double d2 = (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y);
      if (d2 <= best) {
        value = node->signal[static_cast<std::size_t>(q)];
        best = d2;
        place = near[k];
        takenPort = q;
      }
    }
  }
  return value;
}

Node* PortScanner::nearest(double x, double y, double radius, const Node* exclude) {
  if (!blockReady_) gatherBlock();
  // Cell::nearestNode's arithmetic, in its order: the block holds the same
  // cells' nodes in the same order, and the same doubles.
  double best = radius * radius;
  Node* result = nullptr;
  const double* xs = blockX_.data();
  const double* ys = blockY_.data();
  for (std::size_t i = 0; i < blockCount_; ++i) {
    const double d2 = (x - xs[i]) * (x - xs[i]) + (y - ys[i]) * (y - ys[i]);
    if (d2 < best && blockNodes_[i] != exclude) {
      result = blockNodes_[i];
      best = d2;
    }
  }
  return result;
}

}  // namespace vendrel
