#include "engine/network.h"

namespace vendrel {

void Network::iterate() {
  chooseRestShortcuts();
  // Damping each node just before the logic pass first changes or reads it
  // saves a walk over every node: damping changes a node's own velocity and
  // spin alone, the steps read no velocity or spin, and the force pass has
  // given every impulse by then. On several threads the steps still run one
  // at a time, in order, so the damping stays in that order.
  const PassContext pass = passContext(Damping::beforeStep);
  movePass(pass);
  forcePass(pass);
  logicPass(pass);
  latchChanged();
}

PassContext Network::passContext(Damping damping) {
  PassContext pass;
  pass.iteration = iteration;
  pass.markGeneration = markGeneration_;
  pass.forgetMarks = markGeneration_ != 0;
  pass.damping = damping;
  pass.pool = workers();
  pass.scratch = &scratch_;
  scratch_.fitThreads(pass.pool == nullptr ? 1 : pass.pool->threads());
  return pass;
}

void Network::movePass() {
  chooseRestShortcuts();
  movePass(passContext(Damping::inForcePass));
}

void Network::forcePass() { forcePass(passContext(Damping::inForcePass)); }

void Network::logicPass() { logicPass(passContext(Damping::inForcePass)); }

void Network::movePass(const PassContext& pass) {
  partsCurrent_ = false;
  MoveTally tally;
  if (pass.pool != nullptr) {
    moveShared(pass, tally);
  } else {
    // Cells created while rehoming are appended and visited in this same
    // pass; index, not iterators, because the list grows.
    for (std::size_t i = 0; i < cells_.size(); ++i) {
      if (i + 1 < cells_.size()) cells_[i + 1]->prefetchNodes(Cell::NodeLines::withoutLinks);
      cells_[i]->rehome(*this, pass, tally);
    }
  }
  lastMoves_ = tally;
  if (iteration % 100 == 0) sweepCells();
}

void Network::splitCells() {
  parts_.split(cells_, CellParts::nodesPerPart(nodeCount(), threads_));
  partsCoverCells_ = true;
}

void Network::moveShared(const PassContext& pass, MoveTally& tally) {
  // A node's move depends on that node alone, so all threads move the nodes
  // of their cells at once, noting the cells that some node leaves; then the
  // leavers are handed on as the walk of rehome() would, cell by cell in
  // order. The last split serves while no cell has gone (cells go only in
  // the sweep): cells made since it (holding new nodes, or only moved ones
  // once handing on makes them) are walked after it, on this thread, as
  // rehome() walks them.
  if (!partsCoverCells_) splitCells();
  if (leavingCells_.size() < parts_.count()) leavingCells_.resize(parts_.count());
  if (partMoves_.size() < parts_.count()) partMoves_.resize(parts_.count());
  auto move = [&](std::size_t part, unsigned /*thread*/) {
    std::vector<std::size_t>& leaving = leavingCells_[part];
    leaving.clear();
    MoveTally partTally;
    walkCells(cells_, parts_.firstCell(part), parts_.endCell(part), [&](std::size_t i) {
      if (cells_[i]->moveNodes(pass, cellWidth, cellHeight, partTally)) leaving.push_back(i);
    });
    partMoves_[part] = partTally;
  };
  pass.pool->forEach(parts_.count(), move);
  for (std::size_t part = 0; part < parts_.count(); ++part) {
    tally.add(partMoves_[part]);
    for (const std::size_t i : leavingCells_[part]) cells_[i]->handOnLeavers(*this);
  }
  for (std::size_t i = parts_.cells(); i < cells_.size(); ++i) cells_[i]->rehome(*this, pass, tally);
}

void Network::forcePass(const PassContext& pass) {
  if (pass.pool != nullptr) {
    // Nodes stay in their cells until the logic pass ends: its steps and
    // the latch pass share these parts.
    splitCells();
    partsCurrent_ = true;
    contactPairs_.apply(cells_, parts_, pass);
    // Damping comes after every impulse of every cell.
    if (pass.damping == Damping::inForcePass) forEachNode(*pass.pool, parts_, cells_, [](Node& node) { node.damp(); });
    return;
  }
  ContactBlock& block = scratch_.contactBlocks[0];
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    prefetchLeadingNodes(cells_, i, cells_.size());
    cells_[i]->applyContacts(block, pass);
  }
  // Damping comes after every impulse of every cell.
  if (pass.damping == Damping::inForcePass) forEachNodeIn(cells_, 0, cells_.size(), [](Node& node) { node.damp(); });
}

namespace {
// What the logic pass's steps on several threads need of it.
struct StepJob {
  Network* network;
  const PassContext* pass;
};
}  // namespace

void Network::logicPass(const PassContext& pass) {
  changedSignals_.clear();
  PortScanner& scanner = scratch_.stepScanner;
  if (pass.pool != nullptr) {
    // The unlinked inputs are scanned by all threads, and the steps follow,
    // in order, on one thread at a time. Probes may make cells as the steps
    // run (appended to cells_, empty until placePending), so the scans walk
    // a list taken now.
    if (!partsCurrent_) splitCells();
    partCells_.resize(cells_.size());
    for (std::size_t i = 0; i < cells_.size(); ++i) partCells_[i] = cells_[i];
    StepJob job{this, &pass};
    auto step = [](void* context, std::size_t part) {
      const StepJob& j = *static_cast<StepJob*>(context);
      j.network->stepPart(*j.pass, part);
    };
    prescan_.run(partCells_, parts_, pass, step, &job);
  } else {
    // Probes may create cells as the pass runs (appended, empty), so index
    // rather than iterate; cells themselves never move in memory.
    for (std::size_t i = 0; i < cells_.size(); ++i) {
      prefetchLeadingNodes(cells_, i, cells_.size());
      Cell& cell = *cells_[i];
      if (cell.nodes.empty()) continue;
      scanner.startCell(cell, pass.markGeneration);
      for (Node* node : cell.nodes) stepNode(*node, cell, scanner, ScannedPorts{});
    }
  }
  placePending();
}

void Network::stepPart(const PassContext& pass, std::size_t part) {
  // Slots do not change until placePending(), so the part's nodes come in
  // the order of its scans.
  PortScanner& scanner = pass.scratch->stepScanner;
  InputPrescan::PartReader scans = prescan_.reader(parts_, part);
  const std::size_t end = parts_.endCell(part);
  for (std::size_t i = parts_.firstCell(part); i < end; ++i) {
    prefetchOwnNodes(partCells_, i, end);
    Cell& cell = *partCells_[i];
    if (cell.nodes.empty()) continue;
    scanner.startCell(cell, pass.markGeneration);
    for (Node* node : cell.nodes) stepNode(*node, cell, scanner, scans.next());
  }
}

void Network::stepNode(Node& node, Cell& cell, PortScanner& scanner, ScannedPorts scanned) {
  node.dampIfDue();
  node.step(*this, cell, scanner, scanned);
  // Every node in a cell steps once in the pass, and only its own step
  // writes its next signals (new nodes are latched as they are placed), so
  // these are all the nodes that the latch changes.
  if (node.latchChanges()) changedSignals_.push_back(&node);
}

void Network::latchChanged() {
  for (Node* node : changedSignals_) node->latch();
  changedSignals_.clear();
  partsCurrent_ = false;
  ++iteration;
}

void Network::latchPass() {
  changedSignals_.clear();
  if (WorkerPool* pool = workers()) {
    if (!partsCurrent_) splitCells();
    forEachNode(*pool, parts_, cells_, [](Node& node) { node.latch(); });
    // Cells made since the split (by probes, or for new nodes): few.
    forEachNodeIn(cells_, parts_.cells(), cells_.size(), [](Node& node) { node.latch(); });
    partsCurrent_ = false;
  } else {
    forEachNodeIn(cells_, 0, cells_.size(), [](Node& node) { node.latch(); });
  }
  ++iteration;
}

}  // namespace vendrel
