/*
 * Finds the node, or the port of a node, nearest a point by walking the network's cells and the
 * nodes in each. When every node lies within its cell, cells outside a key range around the point
 * are skipped; otherwise every cell is walked. Both searches keep the nearest candidate seen so
 * far and replace it only when a strictly nearer one appears, so on equal distances the first in
 * walking order wins.
 */
#include "app/node_pick.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace vendrel {

namespace {

struct KeyRange {
  std::int64_t left, bottom, right, top;
  bool holds(CellKey key) const { return key.cx >= left && key.cx <= right && key.cy >= bottom && key.cy <= top; }
};

// The cells that can hold a node within `radius` of (x, y): all of them
// (nothing) unless every node lies within its cell.
std::optional<KeyRange> cellsNear(const Network& network, double x, double y, double radius) {
  // No range can be bounded when nodes may stray from their cells, or when the radius is infinite
  // or NaN (from a bad largest size), so the callers then walk every cell.
  if (!network.nodesWithinTheirCells() || !std::isfinite(radius)) return std::nullopt;
  // A cell either way for rounding at the cells' edges, as pictures allow.
  constexpr std::int64_t kSlack = 1;
  const CellKey low = network.keyOf(x - radius, y - radius);
  const CellKey high = network.keyOf(x + radius, y + radius);
  return KeyRange{low.cx - kSlack, low.cy - kSlack, high.cx + kSlack, high.cy + kSlack};
}

}  // namespace

const Node* pickNode(const Network& network, double x, double y, double reach) {
  if (!std::isfinite(x) || !std::isfinite(y)) return nullptr;
  // The radius covers the largest circle any node can have, or the reach if that is larger, so no
  // cell that could hold a match is skipped; for example, a largest size of -5 and a reach of 3
  // give 5.
  const double largest = std::max(std::abs(network.largestSize()), reach);
  const std::optional<KeyRange> range = cellsNear(network, x, y, largest);
  const Node* best = nullptr;
  double bestDistance = 0;
  for (const Cell* cell : network.cells()) {
    if (range && !range->holds(cell->key)) continue;
    for (const Node* node : cell->nodes) {
      const double distance = std::hypot(node->x - x, node->y - y);
      // The negated <= makes a NaN distance or size fail, so such a node is never picked.
      if (!(distance <= std::max(std::abs(node->size), reach))) continue;
      if (best == nullptr || distance < bestDistance) {
        best = node;
        bestDistance = distance;
      }
    }
  }
  return best;
}

const Node* pickPort(const Network& network, double x, double y, double reach, int& port, const Node* exclude) {
  if (!std::isfinite(x) || !std::isfinite(y)) return nullptr;
  const double largest = std::abs(network.largestSize());
  // The largest size allows for a port's offset from its node's centre, and max(reach, largest /
  // 3) is the widest acceptance radius any single node can have, since each node uses max(reach,
  // |size| / 3).
  const std::optional<KeyRange> range = cellsNear(network, x, y, largest + std::max(reach, largest / 3));
  const Node* best = nullptr;
  double bestDistance = 0;
  for (const Cell* cell : network.cells()) {
    if (range && !range->holds(cell->key)) continue;
    for (const Node* node : cell->nodes) {
      if (node == exclude) continue;
      const double within = std::max(reach, std::abs(node->size) / 3);
      for (int p = 0; p < 4; ++p) {
        const PortVector point = node->portPoint(p);
        const double distance = std::hypot(point.x - x, point.y - y);
        // Skips points out of range (NaN distances included) and points no nearer than the best so
        // far. `port` is written only when a candidate is replaced, so it is left untouched when
        // null is returned.
        if (!(distance <= within) || (best != nullptr && distance >= bestDistance)) continue;
        best = node;
        bestDistance = distance;
        port = p;
      }
    }
  }
  return best;
}

}  // namespace vendrel
