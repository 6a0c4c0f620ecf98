#pragma once
// Which cells a picture reads. While every node lies within its cell, only
// the cells near the part of the plane that shows can hold a node that
// leaves a mark, and the others are passed over unread; otherwise every
// cell is read.

#include <cstdint>
#include <optional>

#include "display/node_culling.h"
#include "engine/network.h"

namespace vendrel {

// Cell keys, both bounds included.
struct CellKeyRange {
  std::int64_t left;
  std::int64_t bottom;
  std::int64_t right;
  std::int64_t top;
  bool holds(CellKey key) const { return key.cx >= left && key.cx <= right && key.cy >= bottom && key.cy <= top; }
};

// The cells that hold every node that may show under `culling`; nothing
// when the network cannot tell (all cells may).
std::optional<CellKeyRange> cellsThatMayShow(const Network& network, const NodeCulling& culling);

// Calls f(node) for every node of the cells that may hold one that shows,
// in walking order (cells in list order, slots in order).
template <typename F>
void forEachNodeInCellsThatMayShow(const Network& network, const NodeCulling& culling, F f) {
  const std::optional<CellKeyRange> range = cellsThatMayShow(network, culling);
  for (const Cell* cell : network.cells()) {
    if (range && !range->holds(cell->key)) continue;
    for (const Node* node : cell->nodes) f(*node);
  }
}

}  // namespace vendrel
