#include "engine/network.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

#include "engine/cell_walk.h"
#include "engine/force_sweep.h"
#include "engine/move_sweep.h"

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
  std::size_t shared = 0;
  if (pass.pool != nullptr) {
    // The last split serves while no cell has gone (cells go only in the
    // sweep).
    if (!partsCoverCells_) splitCells();
    sharedMoves_.run(*this, parts_, pass, tally);
    shared = parts_.cells();
  }
  // The cells that no thread has moved, with their leavers handed on at
  // once: every cell on one thread; on several, the cells made since the
  // split (holding new nodes, or only moved ones once handing on makes
  // them).
  HandOnAtOnce handOn{*this};
  sweepMoves(*this, shared, kToTheEnd, pass, tally, handOn);
  lastMoves_ = tally;
  if (iteration % 100 == 0) sweepCells();
}

void Network::splitCells() {
  parts_.split(cells_, CellParts::nodesPerPart(nodeCount(), threads_));
  partsCoverCells_ = true;
}

void Network::forcePass(const PassContext& pass) {
  if (pass.pool != nullptr) {
    // Nodes stay in their cells until the logic pass ends: its steps and
    // the latch pass share these parts.
    splitCells();
    partsCurrent_ = true;
    contactPairs_.apply(cells_, parts_, pass);
  } else {
    ImpulsesAtOnce atOnce;
    sweepForces(cells_, 0, cells_.size(), scratch_.contactBlocks[0], pass, atOnce);
  }
  if (pass.damping != Damping::inForcePass) return;
  // Damping comes after every impulse of every cell.
  const auto damp = [](Node& node) { node.damp(); };
  if (pass.pool != nullptr) {
    forEachNode(*pass.pool, parts_, cells_, damp);
  } else {
    forEachNodeIn(cells_, 0, cells_.size(), damp);
  }
}

namespace {
// Steps that scan their unlinked inputs themselves as they read them, which
// is the least work on one thread: a step may not read every input its kind
// can read.
struct ScanAtStep {
  ScannedPorts next() { return {}; }
};

// What the logic pass's steps on several threads need of it.
struct StepJob {
  Network* network;
  const PassContext* pass;
};
}  // namespace

void Network::logicPass(const PassContext& pass) {
  changedSignals_.clear();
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
      Network& network = *j.network;
      const CellParts& parts = network.parts_;
      network.stepCells(network.partCells_, parts.firstCell(part), parts.endCell(part), *j.pass,
                        network.prescan_.reader(parts, part));
    };
    prescan_.run(partCells_, parts_, pass, step, &job);
  } else {
    // Cells that probes make as the pass runs are appended, and empty until
    // placePending: the walk need not reach them.
    stepCells(cells_, 0, cells_.size(), pass, ScanAtStep{});
  }
  placePending();
}

template <typename Cells, typename Scans>
void Network::stepCells(const Cells& cells, std::size_t first, std::size_t end, const PassContext& pass,
                        Scans scans) {
  PortScanner& scanner = pass.scratch->stepScanner;
  // Index rather than iterate: probes may add cells to the list as the
  // steps run (cells themselves never move in memory). Slots do not change
  // until placePending(), so nodes come in the order of the scans made
  // ahead.
  for (std::size_t i = first; i < end; ++i) {
    // Scans at the step read the cell's 3 by 3 block; scans made ahead
    // leave the steps little more than their own nodes to read.
    if constexpr (std::is_same_v<Scans, ScanAtStep>) {
      prefetchLeadingNodes(cells, i, end);
    } else {
      prefetchOwnNodes(cells, i, end);
    }
    Cell& cell = *cells[i];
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
  endIteration();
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
  endIteration();
}

void Network::endIteration() {
  ++iteration;
#if defined(VENDREL_CHECK_ITERATIONS)
  const std::string fault = check();
  if (!fault.empty()) {
    std::fprintf(stderr, "the network is broken after iteration %u: %s\n", iteration, fault.c_str());
    std::abort();
  }
#endif
}

}  // namespace vendrel
