#include "engine/network.h"

namespace vendrel {

void Network::iterate() {
  movePass();
  forcePass();
  logicPass();
  latchPass();
}

void Network::movePass() {
  // A node's move depends on that node alone, so with several threads all
  // nodes move at once first; the walk then only re-files them, in order.
  WorkerPool* pool = workers();
  if (pool != nullptr) {
    parts_.split(cells_);
    const std::uint32_t now = iteration;
    forEachNode(*pool, parts_, cells_, [now](Node& node) { node.refileDue = node.move(now); });
  }
  // Cells created while rehoming are appended and visited in this same pass;
  // index, not iterators, because the list grows.
  for (std::size_t i = 0; i < cells_.size(); ++i) cells_[i]->rehome(*this, pool != nullptr);
  if (iteration % 100 == 0) sweepCells();
}

void Network::forcePass() {
  if (WorkerPool* pool = workers()) {
    parts_.split(cells_);
    contactPairs_.apply(cells_, parts_, *pool);
    // Damping comes after every impulse of every cell.
    forEachNode(*pool, parts_, cells_, [](Node& node) { node.damp(); });
    return;
  }
  for (const auto& cell : cells_) cell->applyContacts(contactBlock_);
  for (const auto& cell : cells_) {
    for (Node* node : cell->nodes) node->damp();
  }
}

void Network::logicPass() {
  // With several threads, the unlinked inputs are scanned by all of them
  // first; the steps themselves run in order on this thread.
  WorkerPool* pool = workers();
  if (pool != nullptr) {
    parts_.split(cells_);
    prescan_.run(cells_, parts_, *pool);
  }
  // Probes may create cells as the pass runs (appended, empty), so index
  // rather than iterate; cells themselves never move in memory. Slots do
  // not change until placePending(), so the walking position matches the
  // prescan's.
  std::size_t position = 0;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    Cell& cell = *cells_[i];
    if (cell.nodes.empty()) continue;
    scanner_.startCell(cell);
    for (std::size_t s = 0; s < cell.nodes.size(); ++s, ++position) {
      cell.nodes[s]->step(*this, cell, scanner_, pool != nullptr ? prescan_.at(position) : ScannedPorts{});
    }
  }
  placePending();
}

void Network::latchPass() {
  if (WorkerPool* pool = workers()) {
    parts_.split(cells_);
    forEachNode(*pool, parts_, cells_, [](Node& node) { node.latch(); });
  } else {
    for (const auto& cell : cells_) {
      for (Node* node : cell->nodes) node->latch();
    }
  }
  ++iteration;
}

}  // namespace vendrel
