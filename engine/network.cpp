#include "engine/network.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/rounding_slack.h"

namespace vendrel {

namespace {
constexpr std::int32_t kKeyMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kKeyMin = std::numeric_limits<std::int32_t>::min();

// trunc(v / width), minus 1 when v < 0, saturated to the int32 range. Points
// beyond the range share the edge cells (NaN goes to cell 0).
std::int32_t keyCoordinate(double v, double width) {
  const double q = std::trunc(v / width);
  if (std::isnan(q)) return 0;
  const double k = v < 0 ? q - 1.0 : q;
  if (k >= static_cast<double>(kKeyMax)) return kKeyMax;
  if (k <= static_cast<double>(kKeyMin)) return kKeyMin;
  return static_cast<std::int32_t>(k);
}

bool overlaps(const Node& a, const Node& b) {
  const double dx = a.x - b.x;
  const double dy = a.y - b.y;
  const double r = a.size + b.size;
  return dx * dx + dy * dy < r * r;
}
}  // namespace

Network::Network(double width, double height) : cellWidth(width), cellHeight(height), cells_(cellStore_) {}

void Network::setThreads(unsigned threads, std::size_t fromNodes) {
  threads = std::max(1U, threads);
  if (threads != threads_) pool_.reset();
  threads_ = threads;
  parallelFromNodes_ = fromNodes;
}

WorkerPool* Network::workers() {
  if (threads_ < 2 || nodeCount() < parallelFromNodes_) return nullptr;
  if (!pool_) pool_ = std::make_unique<WorkerPool>(threads_);
  return pool_.get();
}

std::size_t Network::nodeCount() const { return store_.liveCount() - pending_.size(); }

CellKey Network::keyOf(double x, double y) const {
  return {keyCoordinate(x, cellWidth), keyCoordinate(y, cellHeight)};
}

int Network::clampStep(std::int32_t c, int dx) {
  if ((dx > 0 && c == kKeyMax) || (dx < 0 && c == kKeyMin)) return 0;
  return dx;
}

Cell* Network::findCell(CellKey key) {
  Cell* cell = cellIndex_.find(key);
  if (cell != nullptr) cell->touched = true;
  return cell;
}

Cell* Network::cellAt(double x, double y, bool create) {
  const CellKey key = keyOf(x, y);
  if (Cell* found = findCell(key)) return found;
  return create ? createCell(key) : nullptr;
}

Cell* Network::cellNear(Cell& from, double x, double y) {
  const CellKey key = keyOf(x, y);
  const std::int64_t dx = std::int64_t{key.cx} - from.key.cx;
  const std::int64_t dy = std::int64_t{key.cy} - from.key.cy;
  if (dx < -1 || dx > 1 || dy < -1 || dy > 1) return cellAt(x, y, true);
  // Neighbour links mirror the index: a null link means no such cell.
  Cell* cell = from.neighbour(static_cast<std::size_t>(3 * dx + dy + 4));
  if (cell == nullptr) return createCell(key);
  cell->touched = true;
  return cell;
}

namespace {
// Bits of the columns (or rows) at -1, 0, +1 of a block whose coordinates
// [origin + d * width, origin + (d + 1) * width] may come within `reach`
// of v. A node lies within its cell's bounds but for rounding: the bounds
// are the same products and sums as the move pass's and the filing's, so
// the relative slack of `reach` covers it.
unsigned spansNear(double v, double origin, double width, double reach) {
  unsigned spans = 0;
  for (int d = -1; d <= 1; ++d) {
    const double low = origin + d * width;
    const double high = origin + (d + 1) * width;
    // Not "far" on either side, so that a NaN keeps the span.
    if (!(low - v > reach) && !(v - high > reach)) spans |= 1U << (d + 1);
  }
  return spans;
}
}  // namespace

unsigned Network::blockCellsNear(const Cell& cell, double x, double y, double radius) const {
  // Nodes may lie outside their cells: after a move that left strays, and
  // at the ends of the key range, where no cell lies beyond to hand them on.
  if (!nodesWithinTheirCells() || !(cellWidth > 0) || !(cellHeight > 0)) return Cell::kWholeBlock;
  if (cell.key.cx <= kKeyMin + 1 || cell.key.cx >= kKeyMax - 1) return Cell::kWholeBlock;
  if (cell.key.cy <= kKeyMin + 1 || cell.key.cy >= kKeyMax - 1) return Cell::kWholeBlock;
  // A node counts if d2 = fl(fl(dx^2) + fl(dy^2)) < fl(r * r), which needs
  // |dx| and |dy| at most |r| (1 + 3u) + 2^-511 (u = 2^-53); the slack adds
  // far more than that and every rounding of the spans' bounds, relative to
  // the magnitudes involved (as in port_scanner.cpp).
  const double originX = cell.originX(cellWidth);
  const double originY = cell.originY(cellHeight);
  const double magnitude = std::fabs(x) + std::fabs(y) + std::fabs(originX) + std::fabs(originY) +
                           2 * (std::fabs(cellWidth) + std::fabs(cellHeight));
  const double reach = std::fabs(radius) * (1 + kRelativeSlack) + magnitude * kRelativeSlack + kAbsoluteSlack;
  if (!std::isfinite(reach)) return Cell::kWholeBlock;
  const unsigned columns = spansNear(x, originX, cellWidth, reach);
  const unsigned rows = spansNear(y, originY, cellHeight, reach);
  unsigned cells = 0;
  for (unsigned dx = 0; dx < 3; ++dx) {
    for (unsigned dy = 0; dy < 3; ++dy) {
      if ((columns >> dx & rows >> dy & 1U) != 0) cells |= 1U << (3 * dx + dy);
    }
  }
  return cells;
}

Cell* Network::createCell(double x, double y) { return createCell(keyOf(x, y)); }

Cell* Network::createCell(CellKey key) {
  Cell* cell = cells_.make(key);
  cellIndex_.insert(key, cell);
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (clampStep(key.cx, dx) != dx || clampStep(key.cy, dy) != dy) continue;
      Cell* other = findCell({key.cx + dx, key.cy + dy});
      if (other == nullptr) continue;
      cell->setNeighbour(static_cast<std::size_t>(3 * dx + dy + 4), other);
      other->linkNeighbour(static_cast<std::size_t>(-3 * dx - dy + 4), cell);
    }
  }
  return cell;
}

void Network::removeCell(Cell* cell) {
  cellIndex_.erase(cell->key);
  for (std::size_t k = 0; k < 9; ++k) {
    Cell* other = cell->neighbour(k);
    if (other != nullptr && other != cell) other->setNeighbour(8 - k, nullptr);
  }
}

Node* Network::addNode(const Node& node) {
  partsCurrent_ = false;
  Node* stored = store_.create(node);
  noteSize(stored->size);
  cellAt(stored->x, stored->y, true)->append(stored);
  return stored;
}

void Network::noteSize(double size) {
  const double magnitude = std::fabs(size);
  if (std::isnan(magnitude)) {
    largestSize_ = INFINITY;
  } else if (magnitude > largestSize_) {
    largestSize_ = magnitude;
  }
}

std::size_t Network::queueNode(const Node& node) {
  pending_.push_back(store_.create(node));
  return pending_.size();
}

void Network::destroyNode(Node* node) {
  partsCurrent_ = false;
  node->unlinkAll();
  store_.destroy(node);
}

void Network::forgetMarks() {
  if (markGeneration_ != 0) startMarkGeneration();
}

void Network::allowRestShortcuts(bool allowed) {
  restShortcutsAllowed_ = allowed;
  if (!allowed) markGeneration_ = 0;
}

void Network::chooseRestShortcuts() {
  // Two still passes in a row, not one: a network just read stands still
  // until its first force pass has set it going.
  const bool stillPass = lastMoves_.occupiedCells != 0 && lastMoves_.stillCells * 4 >= lastMoves_.occupiedCells;
  stillPasses_ = stillPass ? std::min(stillPasses_ + 1, 2) : 0;
  const bool take = restShortcutsAllowed_ && stillPasses_ >= 2;
  if (take == (markGeneration_ != 0)) return;
  // Marks are not kept up while the shortcuts are off, so a new generation
  // leaves the old ones behind.
  if (take) {
    startMarkGeneration();
  } else {
    markGeneration_ = 0;
  }
}

void Network::startMarkGeneration() {
  if (++lastMarkGeneration_ == 0) {
    // The generations came round: clear every mark, so that none left from
    // the last round can match.
    for (Cell* cell : cells_) cell->clearMarks();
    lastMarkGeneration_ = 1;
  }
  markGeneration_ = lastMarkGeneration_;
}

void Network::placePending() {
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    Node* q = pending_[i];
    bool hit = false;
    std::size_t j = i + 1;
    while (j < pending_.size()) {
      if (overlaps(*q, *pending_[j])) {
        destroyNode(pending_[j]);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(j));
        hit = true;
      } else {
        ++j;
      }
    }
    if (hit) {
      destroyNode(q);
    } else {
      // Latched now rather than with the others: it has taken no step.
      q->latch();
      noteSize(q->size);
      cellAt(q->x, q->y, true)->append(q);
    }
  }
  pending_.clear();
}

Node* Network::nodeAt(double x, double y, double radius, const Node* exclude) {
  return cellAt(x, y, true)->nearestNode(x, y, radius, exclude);
}

void Network::removeInRect(double x1, double y1, double x2, double y2) {
  for (const auto& cell : cells_) {
    int s = 0;
    while (s < cell->nodeCount()) {
      Node* node = cell->nodes[static_cast<std::size_t>(s)];
      if (x1 < node->x && node->x < x2 && y1 < node->y && node->y < y2) {
        cell->removeSlot(s);
        destroyNode(node);
      } else {
        ++s;
      }
    }
  }
}

void Network::sweepCells() {
  partsCoverCells_ = false;
  cells_.keepOnly([this](Cell* cell) {
    if (cell->touched) {
      cell->touched = false;
      return true;
    }
    removeCell(cell);
    return false;
  });
}

}  // namespace vendrel
