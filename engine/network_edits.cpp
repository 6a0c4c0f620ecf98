// Edits of a network from outside its passes, each with an exact inverse.

#include <algorithm>
#include <utility>

#include "engine/network.h"

namespace vendrel {

namespace {

int slotOf(const Cell& cell, const Node& node) {
  const auto found = std::find(cell.nodes.begin(), cell.nodes.end(), &node);
  return found == cell.nodes.end() ? -1 : static_cast<int>(found - cell.nodes.begin());
}

// Appends the node, then swaps it into `slot`: the inverse of removeSlot.
void fileAt(Cell& cell, Node* node, int slot) {
  cell.append(node);
  const int last = cell.nodeCount() - 1;
  if (slot < 0 || slot >= last) return;
  std::swap(cell.nodes[static_cast<std::size_t>(slot)], cell.nodes[static_cast<std::size_t>(last)]);
}

}  // namespace

Network::NodePlace Network::placeOf(const Node& node) const {
  const CellKey key = keyOf(node.x, node.y);
  // The cell of its centre holds it unless a move left it astray.
  if (const Cell* cell = cellIndex_.find(key)) {
    if (const int slot = slotOf(*cell, node); slot >= 0) return {key, slot};
  }
  for (const auto& cell : cells_) {
    if (const int slot = slotOf(*cell, node); slot >= 0) return {cell->key, slot};
  }
  return {key, -1};
}

Node* Network::addNodeAt(const Node& node, int slot) {
  partsCurrent_ = false;
  Node* stored = store_.create(node);
  noteSize(stored->size);
  fileAt(*cellAt(stored->x, stored->y, true), stored, slot);
  return stored;
}

Network::NodePlace Network::removeNode(Node* node) {
  const NodePlace place = placeOf(*node);
  if (place.slot >= 0) findCell(place.cell)->removeSlot(place.slot);
  destroyNode(node);
  return place;
}

Network::NodePlace Network::moveNode(Node* node, double x, double y, int slot) {
  partsCurrent_ = false;
  const NodePlace place = placeOf(*node);
  Cell* from = place.slot >= 0 ? findCell(place.cell) : nullptr;
  node->x = x;
  node->y = y;
  Cell* to = cellAt(x, y, true);
  if (from == to) {
    to->forgetMarks(true);
    return place;
  }
  if (from != nullptr) from->removeSlot(place.slot);
  fileAt(*to, node, slot);
  return place;
}

}  // namespace vendrel
