#include "engine/network.h"

namespace vendrel {

void Network::iterate() {
  movePass();
  forcePass();
  logicPass();
  latchPass();
}

void Network::movePass() {
  // Cells created while rehoming are appended and visited in this same pass;
  // index, not iterators, because the list grows.
  for (std::size_t i = 0; i < cells_.size(); ++i) cells_[i]->rehome(*this);
  if (iteration % 100 == 0) sweepCells();
}

void Network::forcePass() {}

void Network::logicPass() { placePending(); }

void Network::latchPass() {
  for (const auto& cell : cells_) {
    for (Node* node : cell->nodes) node->latch();
  }
  ++iteration;
}

}  // namespace vendrel
