#pragma once
// Unlinked inputs of every node, scanned by all the network's threads while
// the logic pass's steps follow behind, part by part in walking order, on one
// thread at a time.
//
// A scan reads only centres, headings, sizes and latched signals of the
// nodes in a block, and none of these changes during the logic pass (steps
// change velocities, links and next signals; new nodes wait until the pass
// ends). So a port's scan gives the same value ahead of its step as at it.
// Links do change: a step consults a scanned value only if the port is
// unlinked when it reads it, and scans for itself a port that was linked
// when it was scanned (StepContext::in). Steps may also make (empty) cells:
// the scans walk a list of the cells taken before they start and read
// neighbour links and link partners through Cell::neighbourNow and
// partnerNow, which the steps' changes go through.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/cell_parts.h"
#include "engine/in_order_parts.h"
#include "engine/port_scanner.h"
#include "engine/scanned_ports.h"

namespace vendrel {

class Cell;
struct PassContext;

class InputPrescan {
 public:
  // Steps the nodes of one part, in walking order.
  using StepPart = void (*)(void* context, std::size_t part);

  // Scans, for every node of `cells` in walking order, the ports that its
  // kind reads and that are unlinked at the time, sharing `parts` (which
  // cover `cells`) among the threads of the pass (which has a pool), each
  // with its own scanner; and calls step(context, p) for every part p in
  // order, each once its scans are done, on one thread at a time. Returns
  // when all parts are stepped.
  void run(const std::vector<Cell*>& cells, const CellParts& parts, const PassContext& pass, StepPart step,
           void* context);

  // The scans of one part's nodes, node after node in walking order.
  class PartReader {
   public:
    PartReader(const std::uint8_t* ports, const std::int32_t* values) : ports_(ports), values_(values) {}
    ScannedPorts next() {
      const ScannedPorts scanned{*ports_++, values_};
      values_ += std::popcount(static_cast<unsigned>(scanned.ports));
      return scanned;
    }

   private:
    const std::uint8_t* ports_;
    const std::int32_t* values_;
  };
  PartReader reader(const CellParts& parts, std::size_t part) const {
    return {ports_.data() + parts.firstPosition(part), values_[part].values.data()};
  }

 private:
  void scanPart(const std::vector<Cell*>& cells, const CellParts& parts, std::size_t part, PortScanner& scanner,
                std::uint8_t markGeneration);

  // The scanned ports of every node, and each part's values, packed. Each
  // part's list on a cache line of its own: neighbouring parts fill theirs
  // at once.
  struct alignas(64) PartValues {
    std::vector<std::int32_t> values;
  };
  std::vector<PartValues> values_;
  std::vector<std::uint8_t> ports_;
  // Which parts are scanned, and the stepping that follows them.
  InOrderParts scanned_;
};

}  // namespace vendrel
