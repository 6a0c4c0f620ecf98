#pragma once
// What the passes of one iteration share, settled once as the iteration
// begins (Network::iterate) and handed to every sweep: which marks of cells
// at rest are in use, where the force pass's damping happens, the threads
// and the work buffers. The sweeps read their settings here rather than
// take them one by one; none of them changes during an iteration.
//
// The work buffers are scratch: what is in them between passes means
// nothing, and they are kept only so that no pass allocates them anew.

#include <cstdint>
#include <vector>

#include "engine/contact_block.h"
#include "engine/port_scanner.h"

namespace vendrel {

class WorkerPool;

// Where the force pass damps every velocity and spin (which must come after
// every impulse of the pass).
enum class Damping : std::uint8_t {
  // In a walk of its own at the end of the force pass.
  inForcePass,
  // In the logic pass, just before a node's step or a kick from another
  // node's step, whichever comes first (Node::dampIfDue): the steps read no
  // velocity or spin, so this saves a walk over every node.
  beforeStep,
};

// The work buffers of the passes, one set per thread that works on them
// (thread 0 is the calling one, as WorkerPool numbers them).
struct PassScratch {
  std::vector<ContactBlock> contactBlocks;
  std::vector<PortScanner> scanners;
  // The logic pass's steps, whichever thread runs them: on several threads
  // the others scan ahead meanwhile with their own.
  PortScanner stepScanner;

  void fitThreads(unsigned threads) {
    if (contactBlocks.size() < threads) contactBlocks.resize(threads);
    if (scanners.size() < threads) scanners.resize(threads);
  }
};

struct PassContext {
  // The iteration under way: the stamp of the move pass's moves.
  std::uint32_t iteration = 0;
  // The generation of the marks of cells at rest in use; 0: none, and the
  // shortcuts are not taken (Cell::contactsKnownNone, Cell::scansStill).
  std::uint8_t markGeneration = 0;
  // Whether moves clear the marks that they make wrong (Cell::forgetMarks):
  // needed while marks are in use.
  bool forgetMarks = false;
  Damping damping = Damping::inForcePass;
  // The threads that share the passes' work, or null for the calling thread
  // alone.
  WorkerPool* pool = nullptr;
  PassScratch* scratch = nullptr;
};

}  // namespace vendrel
