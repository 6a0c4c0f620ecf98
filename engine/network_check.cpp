// Network::check: the structure that the passes, the lookups and the
// pictures rely on, verified rather than assumed.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/network.h"
#include "engine/rounding_slack.h"
#include "engine/trig.h"

namespace vendrel {

namespace {

std::string describe(CellKey key) {
  return "(" + std::to_string(key.cx) + ", " + std::to_string(key.cy) + ")";
}

std::string describe(const Cell& cell, std::size_t slot) {
  return "node " + std::to_string(slot) + " of cell " + describe(cell.key);
}

// The cell list and the index hold the same cells, and every cell's
// neighbour k is the indexed cell at its offset (3 * dx + dy + 4 = k), none
// where there is none or the offset leaves the key range, and lists the cell
// back at 8 - k.
std::string cellFault(const CellList& cells, const CellIndex& index) {
  if (index.size() != cells.size()) {
    return "the index holds " + std::to_string(index.size()) + " cells and the list " + std::to_string(cells.size());
  }
  for (const Cell* cell : cells) {
    if (index.find(cell->key) != cell) return "cell " + describe(cell->key) + " is not the index's cell of its key";
    for (std::size_t k = 0; k < 9; ++k) {
      const int dx = static_cast<int>(k / 3) - 1;
      const int dy = static_cast<int>(k % 3) - 1;
      const Cell* expected = nullptr;
      if (Network::clampStep(cell->key.cx, dx) == dx && Network::clampStep(cell->key.cy, dy) == dy) {
        expected = index.find({cell->key.cx + dx, cell->key.cy + dy});
      }
      const auto link = [&] { return "cell " + describe(cell->key) + "'s neighbour " + std::to_string(k); };
      if (cell->neighbour(k) != expected) return link() + " is not the cell at its offset";
      if (expected != nullptr && expected->neighbour(8 - k) != cell) return link() + " does not list it back";
    }
  }
  return {};
}

// Whether v lies within [origin, origin + width], give or take the rounding
// of the bounds, as the move pass finds them; a NaN does.
bool withinSpan(double v, double origin, double width) {
  const double slack = (std::fabs(origin) + std::fabs(width)) * kRelativeSlack;
  return !(v < origin - slack) && !(v > origin + width + slack);
}

// Whether the cached sine and cosine are those of the heading, to the bit
// (the move pass refreshes them in batches, after the moves).
bool trigCurrent(const Node& node) {
  const SinCos t = sinCos(node.angle);
  return std::bit_cast<std::uint64_t>(t.sin) == std::bit_cast<std::uint64_t>(node.sinAngle) &&
         std::bit_cast<std::uint64_t>(t.cos) == std::bit_cast<std::uint64_t>(node.cosAngle);
}

// Every link of the live `nodes` (sorted) leads to one of them, which links
// back through the same ports.
std::string linkFault(const Cell& cell, std::size_t slot, const std::vector<const Node*>& nodes) {
  const Node& node = *cell.nodes[slot];
  for (std::size_t port = 0; port < 4; ++port) {
    const Link& link = node.links[port];
    if (link.partner == nullptr) continue;
    const auto where = [&] { return "port " + std::to_string(port) + " of " + describe(cell, slot); };
    if (!std::binary_search(nodes.begin(), nodes.end(), link.partner)) {
      return where() + " is linked to a node that is not in the network";
    }
    if (link.partnerPort < 0 || link.partnerPort > 3) return where() + " is linked to a port that is not 0 to 3";
    const Link& back = link.partner->links[static_cast<std::size_t>(link.partnerPort)];
    if (back.partner != &node || back.partnerPort != static_cast<std::int32_t>(port)) {
      return where() + " is linked to a port that does not link back to it";
    }
  }
  return {};
}

}  // namespace

std::string Network::check() const {
  if (std::string fault = cellFault(cells_, cellIndex_); !fault.empty()) return fault;
  std::vector<const Node*> nodes;
  std::size_t outside = 0;
  for (const Cell* cell : cells_) {
    const double originX = cell->originX(cellWidth);
    const double originY = cell->originY(cellHeight);
    for (std::size_t slot = 0; slot < cell->nodes.size(); ++slot) {
      const Node& node = *cell->nodes[slot];
      nodes.push_back(&node);
      const bool owned = keyOf(node.x, node.y) == cell->key ||
                         (withinSpan(node.x, originX, cellWidth) && withinSpan(node.y, originY, cellHeight));
      outside += owned ? 0 : 1;
      if (std::fabs(node.size) > largestSize_) return describe(*cell, slot) + " is larger than the largest size";
      if (!trigCurrent(node)) return describe(*cell, slot) + " has a sine or cosine that is not its heading's";
    }
  }
  std::sort(nodes.begin(), nodes.end());
  if (std::adjacent_find(nodes.begin(), nodes.end()) != nodes.end()) return "a node is held twice";
  if (nodes.size() != nodeCount()) {
    return "the cells hold " + std::to_string(nodes.size()) + " nodes and the network counts " +
           std::to_string(nodeCount());
  }
  if (outside > lastMoves_.strays) {
    return std::to_string(outside) + " nodes lie outside the cells that hold them, and the last move pass left " +
           std::to_string(lastMoves_.strays);
  }
  for (const Cell* cell : cells_) {
    for (std::size_t slot = 0; slot < cell->nodes.size(); ++slot) {
      if (std::string fault = linkFault(*cell, slot, nodes); !fault.empty()) return fault;
    }
  }
  return {};
}

}  // namespace vendrel
