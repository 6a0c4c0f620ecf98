#pragma once
// The move pass on several threads. A node's move depends on that node
// alone, so all threads sweep the cells of their parts at once (sweepMoves,
// move_sweep.h), noting the cells that some node leaves; then the leavers are
// handed on as one walk would hand them on, cell by cell in order, on the
// calling thread.

#include <cstddef>
#include <vector>

#include "engine/cell.h"
#include "engine/cell_parts.h"

namespace vendrel {

class Network;
struct PassContext;

class SharedMoves {
 public:
  // Moves the nodes of the cells that `parts` cover, on the threads of the
  // pass (which has a pool), hands the leavers on and adds to `tally`. The
  // cells after the parts are the caller's.
  void run(Network& network, const CellParts& parts, const PassContext& pass, MoveTally& tally);

 private:
  // Per part: the cells with leavers, and what the part's moves counted.
  std::vector<std::vector<std::size_t>> leavingCells_;
  std::vector<MoveTally> partMoves_;
};

}  // namespace vendrel
