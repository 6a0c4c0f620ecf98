#pragma once
// Walks over a run of cells that ask the processor for the next cell's
// nodes while the current one is worked on: nodes are reached through
// pointers, and those of consecutive cells may lie far apart in memory.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/cell.h"
#include "engine/cell_store.h"

namespace vendrel {

// Calls f(i) for the cells i in [first, end) of `cells`, in order.
template <typename F>
void walkCells(const CellList& cells, std::size_t first, std::size_t end, F f) {
  for (std::size_t i = first; i < end; ++i) {
    if (i + 1 < end) cells[i + 1]->prefetchNodes();
    f(i);
  }
}

// Calls f(node) for every node of the cells [first, end), in walking order.
template <typename F>
void forEachNodeIn(const CellList& cells, std::size_t first, std::size_t end, F f) {
  walkCells(cells, first, end, [&](std::size_t i) {
    for (Node* node : cells[i]->nodes) f(*node);
  });
}

}  // namespace vendrel
