/*
 * Every thread scans parts of the cell list. For each node, a scan records a mask of its scanned
 * ports and appends their values to that part's list. InOrderParts hands each part to the step
 * callback once that part and every part before it are scanned. PartReader later walks the masks
 * and values in the same order.
 */
#include "engine/input_prescan.h"

#include "engine/behaviours.h"
#include "engine/cell.h"
#include "engine/cell_walk.h"
#include "engine/node.h"
#include "engine/pass_context.h"
#include "engine/worker_pool.h"

namespace vendrel {

namespace {
// Grows a buffer with a little room for new nodes rather than doubling: it
// is as long as the network and kept between passes.
template <typename T>
void resizeSnugly(std::vector<T>& v, std::size_t n) {
  if (v.capacity() < n) v.reserve(n + n / 32);
  v.resize(n);
}
}  // namespace

void InputPrescan::run(const std::vector<Cell*>& cells, const CellParts& parts, const PassContext& pass,
                       StepPart step, void* context) {
  // values_ only grows, so each part's list keeps its capacity from pass to pass.
  if (values_.size() < parts.count()) values_.resize(parts.count());
  resizeSnugly(ports_, parts.nodes());
  scanned_.start(parts.count());
  // thread picks this thread's own scanner from the pass's scratch.
  auto scan = [&](std::size_t part, unsigned thread) {
    scanPart(cells, parts, part, pass.scratch->scanners[thread], pass.markGeneration);
    scanned_.computed(part, [&](std::size_t next) { step(context, next); });
  };
  pass.pool->forEach(parts.count(), scan);
}

void InputPrescan::scanPart(const std::vector<Cell*>& cells, const CellParts& parts, std::size_t part,
                            PortScanner& scanner, std::uint8_t markGeneration) {
  std::vector<std::int32_t>& values = values_[part].values;
  values.clear();
  std::size_t position = parts.firstPosition(part);
  const std::size_t end = parts.endCell(part);
  for (std::size_t i = parts.firstCell(part); i < end; ++i) {
    prefetchLeadingNodes(cells, i, end);
    Cell& cell = *cells[i];
    if (cell.nodes.empty()) continue;
    scanner.startCell(cell, markGeneration);
    for (const Node* node : cell.nodes) {
      // position counts nodes across all parts, so ports_ holds one mask per node at its walking
      // index.
      const std::size_t at = position++;
      unsigned scanned = 0;
      const unsigned wanted = portsReadBy(node->kind);
      if (wanted != 0) {
        scanner.startNode(*node);
        for (int port = 0; port < 4; ++port) {
          const auto p = static_cast<std::size_t>(port);
          // With wanted 0b0101 and port 2 linked, only port 0 is scanned, giving mask 0b0001 and
          // one value.
          if ((wanted >> port & 1U) == 0 || partnerNow(node->links[p]) != nullptr) continue;
          values.push_back(scanner.scan(port));
          scanned |= 1U << port;
        }
      }
      ports_[at] = static_cast<std::uint8_t>(scanned);
    }
  }
}

}  // namespace vendrel
