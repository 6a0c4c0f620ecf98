#pragma once
// The move pass's rule, one cell at a time, whatever the number of threads.
//
// Every node moves once in the pass (Node::move, by its velocity and spin; a
// node met again in a later cell, having been handed on, stays as it is),
// and a node that has left the bounds of its cell is handed on to the
// neighbour it entered (Cell::moveNodes, Cell::handOnLeavers): one cell a
// pass, so a node that moved farther lies outside its new cell (a stray,
// counted) until later moves catch up. Cells are walked in list order, and
// each cell's nodes all move before any is handed on, which gives what
// moving and handing on node by node would: a move depends on the node
// alone.
//
// When a cell's leavers are handed on is the caller's (Leavers, called with
// the cell's place in the list when it has some): at once, as the walk goes
// (HandOnAtOnce, one thread: the walk then reaches the cells that handing on
// makes, at the end of the list), or once the threads have moved every
// node, cell by cell in order (SharedMoves), which hands every node to the
// same cell and slot.
//
// The sines and cosines of the nodes that turned are refreshed eight at a
// time as the walk goes, and the rest when it ends (TurnedHeadings): nothing
// in the pass reads them, and handing on moves nodes, not their values.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/cell.h"
#include "engine/network.h"
#include "engine/pass_context.h"
#include "engine/turned_headings.h"

namespace vendrel {

// Leavers handed on as soon as their cell is done.
struct HandOnAtOnce {
  Network& network;
  void operator()(std::size_t cell) { network.cells()[cell]->handOnLeavers(network); }
};

// For a walk to the end of the list, however long it grows.
inline constexpr std::size_t kToTheEnd = SIZE_MAX;

// The cells [first, end) of the network, adding to `tally`.
template <typename Leavers>
void sweepMoves(const Network& network, std::size_t first, std::size_t end, const PassContext& pass,
                MoveTally& tally, Leavers& leavers) {
  const CellList& cells = network.cells();
  TurnedHeadings turned;
  // The end is read afresh: handing on at once may add cells.
  for (std::size_t i = first; i < std::min(end, cells.size()); ++i) {
    if (i + 1 < std::min(end, cells.size())) cells[i + 1]->prefetchNodes(Cell::NodeLines::withoutLinks);
    if (cells[i]->moveNodes(pass, network.cellWidth, network.cellHeight, tally, turned)) leavers(i);
  }
  turned.finish();
}

}  // namespace vendrel
