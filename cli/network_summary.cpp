/*
 * Walks every node in every cell once. It counts nodes, links, kinds and non-zero port signals,
 * and tracks the bounding box of node centres. describeSummary then formats those figures as the
 * text info prints, with one line per kind that occurs.
 */
#include "cli/network_summary.h"

#include <algorithm>
#include <cstdio>

#include "engine/node_kind.h"

namespace vendrel::cli {

namespace {
void countNode(const Node& node, NetworkSummary& s) {
  const bool first = s.nodes == 0;
  ++s.nodes;
  const bool known = node.kind >= 0 && node.kind < kKindCount;
  // Kind codes outside 0..kKindCount-1 are all counted in slot 25.
  ++s.perKind[known ? static_cast<std::size_t>(node.kind) : 25];
  for (int port = 0; port < 4; ++port) {
    const Link& link = node.links[static_cast<std::size_t>(port)];
    // Every link is seen from both ends; the total is halved below.
    if (link.partner != nullptr) ++s.links;
    if (node.signal[static_cast<std::size_t>(port)] != 0) ++s.nonZeroSignals;
  }
  // The first node sets the extent, so nodes at x 5 and 9 give 5..9 rather than 0..9. An empty
  // network keeps all four at 0.
  s.minX = first ? node.x : std::min(s.minX, node.x);
  s.maxX = first ? node.x : std::max(s.maxX, node.x);
  s.minY = first ? node.y : std::min(s.minY, node.y);
  s.maxY = first ? node.y : std::max(s.maxY, node.y);
}
}  // namespace

NetworkSummary summarize(const Network& network) {
  NetworkSummary s;
  s.cells = network.cells().size();
  for (const auto& cell : network.cells()) {
    for (const Node* node : cell->nodes) countNode(*node, s);
  }
  // Two nodes linked to each other add 2 above, which halves to 1.
  s.links /= 2;
  return s;
}

std::string describeSummary(const NetworkSummary& s) {
  std::string text;
  char line[160];
  std::snprintf(line, sizeof line, "nodes:   %zu\nlinks:   %zu\ncells:   %zu\nsignals: %zu non-zero\n",
                s.nodes, s.links, s.cells, s.nonZeroSignals);
  text += line;
  // An empty network gets no extent line, since its bounds are only zeros.
  if (s.nodes > 0) {
    std::snprintf(line, sizeof line, "extent:  x %g .. %g, y %g .. %g\n", s.minX, s.maxX, s.minY, s.maxY);
    text += line;
  }
  text += "kinds:\n";
  for (std::size_t k = 0; k < s.perKind.size(); ++k) {
    if (s.perKind[k] == 0) continue;
    const std::string name =
        k < 25 ? std::string(keywordOfKind(static_cast<std::int32_t>(k))) : std::string("(unknown code)");
    std::snprintf(line, sizeof line, "  %-10s %zu\n", name.c_str(), s.perKind[k]);
    text += line;
  }
  return text;
}

}  // namespace vendrel::cli
