#pragma once
// Unlinked inputs of every node, scanned before the logic pass's steps by
// all the network's threads at once.
//
// A scan reads only centres, headings, sizes and latched signals of the
// nodes in a block, and none of these changes during the logic pass (steps
// change velocities, links and next signals; new nodes wait until the pass
// ends). So a port's scan gives the same value before the steps as at its
// step. Links do change: a step consults a scanned value only if the port is
// unlinked when it reads it, and scans for itself a port that was linked
// when the scans ran (StepContext::in).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/cell_parts.h"
#include "engine/port_scanner.h"
#include "engine/scanned_ports.h"

namespace vendrel {

class Cell;
class WorkerPool;

class InputPrescan {
 public:
  // Scans, for every node of `cells` in walking order, the ports that its
  // kind reads and that are unlinked now, sharing `parts` (the cells split
  // just before) among the pool's threads.
  void run(const std::vector<std::unique_ptr<Cell>>& cells, const CellParts& parts, WorkerPool& pool);

  // The scans of the node at this position of the walk at the time of run().
  ScannedPorts at(std::size_t position) const { return {ports_[position], values_[position].data()}; }

 private:
  void scanPart(const std::vector<std::unique_ptr<Cell>>& cells, const CellParts& parts, std::size_t part,
                unsigned thread);

  std::vector<std::array<std::int32_t, 4>> values_;
  std::vector<std::uint8_t> ports_;
  std::vector<PortScanner> scanners_;  // one per thread
};

}  // namespace vendrel
