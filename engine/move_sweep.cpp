// The move pass's rule for one cell (move_sweep.h).

#include <cstdint>
#include <utility>

#include "engine/cell.h"
#include "engine/network.h"
#include "engine/node.h"
#include "engine/pass_context.h"
#include "engine/turned_headings.h"

namespace vendrel {

namespace {
int stepOut(double v, double origin, double width) {
  return (v >= origin + width ? 1 : 0) - (v < origin ? 1 : 0);
}
// Whether a coordinate lies beyond the cell next to [origin, origin + width):
// stepOut hands such a node to that cell, which does not hold it either.
bool beyondNextCell(double v, double origin, double width) {
  return v >= origin + 2 * width || v < origin - width;
}
}  // namespace

MoveTally Cell::rehome(Network& network) {
  PassContext pass;
  pass.iteration = network.iteration;
  pass.forgetMarks = true;
  MoveTally tally;
  TurnedHeadings turned;
  const bool leavers = moveNodes(pass, network.cellWidth, network.cellHeight, tally, turned);
  turned.finish();
  if (leavers) handOnLeavers(network);
  return tally;
}

bool Cell::moveNodes(const PassContext& pass, double cellWidth, double cellHeight, MoveTally& tally,
                     TurnedHeadings& turnedHeadings) {
  bool leavers = false;
  const double left = originX(cellWidth);
  const double bottom = originY(cellHeight);
  bool moved = false;
  bool turned = false;
  for (Node* node : nodes) {
    bool shifted = false;
    bool turnedNow = false;
    if (!node->move(pass.iteration, shifted, turnedNow)) continue;
    if (turnedNow) turnedHeadings.add(*node);
    moved = moved || shifted;
    turned = turned || turnedNow;
    const int dx = Network::clampStep(key.cx, stepOut(node->x, left, cellWidth));
    const int dy = Network::clampStep(key.cy, stepOut(node->y, bottom, cellHeight));
    node->scratch.refileTo = static_cast<std::int8_t>(3 * dx + dy + 4);
    leavers = leavers || node->scratch.refileTo != 4;
    tally.strays += static_cast<std::size_t>(beyondNextCell(node->x, left, cellWidth) ||
                                       beyondNextCell(node->y, bottom, cellHeight));
  }
  // A cell that still has nodes when it is done is touched; one without
  // leavers keeps all of its nodes.
  if (!leavers && !nodes.empty()) touched = true;
  if (!nodes.empty()) {
    ++tally.occupiedCells;
    tally.stillCells += moved || turned || leavers ? 0 : 1;
  }
  if (!pass.forgetMarks) return leavers;
  if (moved || turned) forgetMarks(moved);
  return leavers;
}

void Cell::handOnLeavers(Network& network) {
  // Slot by slot, the moved-in last slot checked next; a node handed on to a
  // cell later in the walk is met again there and stays.
  int s = 0;
  while (s < nodeCount()) {
    const int k = std::exchange(nodes[static_cast<std::size_t>(s)]->scratch.refileTo, std::int8_t{4});
    if (k == 4) {
      ++s;
      continue;
    }
    handOn(network, s, k);
  }
  if (!nodes.empty()) touched = true;
}

void Cell::handOn(Network& network, int slot, int k) {
  Node* node = nodes[static_cast<std::size_t>(slot)];
  Cell* target = neighbour(static_cast<std::size_t>(k));
  if (target == nullptr) {
    target = network.createCell(CellKey{key.cx + (k / 3 - 1), key.cy + (k % 3 - 1)});
  }
  target->append(node);
  removeSlot(slot);
}

}  // namespace vendrel
