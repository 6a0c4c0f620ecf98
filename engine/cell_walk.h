#pragma once
// Walks over a run of cells that ask the processor for the next cell's
// nodes while the current one is worked on: nodes are reached through
// pointers, and those of consecutive cells may lie far apart in memory.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/cell.h"
#include "engine/cell_list.h"

namespace vendrel {

// Cells are mostly made, and so walked, along +x in rows of falling y. Of
// the nodes in the blocks around a cell (its 3 by 3 block, or its contact
// block), those of its neighbour at (+1, -1) are then the only ones that no
// block of the cells walked just before held, and the walk would wait for
// them. This asks for them ahead of walking cell i + 1 of [.., end): that
// cell's leading neighbour's record three cells ahead, its slot list two
// ahead, and its nodes one ahead (a hint only; `cells` holds Cell pointers
// of any kind).
template <typename Cells>
void prefetchLeadingNodes(const Cells& cells, std::size_t i, std::size_t end) {
  constexpr std::size_t kLeading = 3 * 1 + (-1) + 4;
  if (i + 3 < end) {
    if (const Cell* cell = cells[i + 3]->neighbourNow(kLeading)) {
      __builtin_prefetch(cell);
      __builtin_prefetch(reinterpret_cast<const char*>(cell) + 64);
    }
  }
  if (i + 2 < end) {
    if (const Cell* cell = cells[i + 2]->neighbourNow(kLeading)) __builtin_prefetch(cell->nodes.data());
  }
  if (i + 1 < end) {
    if (const Cell* cell = cells[i + 1]->neighbourNow(kLeading)) cell->prefetchNodes();
  }
}

// Asks for the nodes of the cells that a walk over [.., end) reaches after
// cell i: the slot list two cells ahead and the nodes (every line) one
// ahead, for walks that work on each cell's own nodes only.
template <typename Cells>
void prefetchOwnNodes(const Cells& cells, std::size_t i, std::size_t end) {
  if (i + 2 < end) __builtin_prefetch(cells[i + 2]->nodes.data());
  if (i + 1 < end) cells[i + 1]->prefetchNodes();
}

// Calls f(i) for the cells i in [first, end) of `cells`, in order. The
// nodes' links are not asked for ahead: meant for work that does not read
// them.
template <typename F>
void walkCells(const CellList& cells, std::size_t first, std::size_t end, F f) {
  for (std::size_t i = first; i < end; ++i) {
    if (i + 1 < end) cells[i + 1]->prefetchNodes(Cell::NodeLines::withoutLinks);
    f(i);
  }
}

// Calls f(node) for every node of the cells [first, end), in walking order
// (for work that does not read the node's links, as walkCells).
template <typename F>
void forEachNodeIn(const CellList& cells, std::size_t first, std::size_t end, F f) {
  walkCells(cells, first, end, [&](std::size_t i) {
    for (Node* node : cells[i]->nodes) f(*node);
  });
}

}  // namespace vendrel
