/*
 * Runs the move pass with one task per cell part on the pool's threads; each part writes only its
 * own leaver list and tally, so the parts need no locking, and the calling thread then merges
 * them.
 */
#include "engine/shared_moves.h"

#include "engine/move_sweep.h"
#include "engine/network.h"
#include "engine/pass_context.h"
#include "engine/worker_pool.h"

namespace vendrel {

namespace {
struct NoteLeavers {
  std::vector<std::size_t>& cells;
  void operator()(std::size_t cell) { cells.push_back(cell); }
};
}  // namespace

void SharedMoves::run(Network& network, const CellParts& parts, const PassContext& pass, MoveTally& tally) {
  // The per-part buffers only grow, and clear keeps each list's storage, so the lists are reused
  // from pass to pass.
  if (leavingCells_.size() < parts.count()) leavingCells_.resize(parts.count());
  if (partMoves_.size() < parts.count()) partMoves_.resize(parts.count());
  auto move = [&](std::size_t part, unsigned /*thread*/) {
    NoteLeavers leaving{leavingCells_[part]};
    leaving.cells.clear();
    MoveTally partTally;
    sweepMoves(network, parts.firstCell(part), parts.endCell(part), pass, partTally, leaving);
    partMoves_[part] = partTally;
  };
  pass.pool->forEach(parts.count(), move);
  const CellList& cells = network.cells();
  // Leavers are handed on in part order, then cell order, as one sequential walk would hand them
  // on.
  for (std::size_t part = 0; part < parts.count(); ++part) {
    tally.add(partMoves_[part]);
    for (const std::size_t i : leavingCells_[part]) cells[i]->handOnLeavers(network);
  }
}

}  // namespace vendrel
