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

void Network::forcePass() {
  for (const auto& cell : cells_) cell->applyContacts(contactBlock_);
  // Damping comes after every impulse of every cell.
  for (const auto& cell : cells_) {
    for (Node* node : cell->nodes) node->damp();
  }
}

void Network::logicPass() {
  // Probes may create cells as the pass runs (appended, empty), so index
  // rather than iterate; cells themselves never move in memory.
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    Cell& cell = *cells_[i];
    if (cell.nodes.empty()) continue;
    scanner_.startCell(cell);
    for (std::size_t s = 0; s < cell.nodes.size(); ++s) cell.nodes[s]->step(*this, cell, scanner_);
  }
  placePending();
}

void Network::latchPass() {
  for (const auto& cell : cells_) {
    for (Node* node : cell->nodes) node->latch();
  }
  ++iteration;
}

}  // namespace vendrel
