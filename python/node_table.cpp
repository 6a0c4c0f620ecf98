#include "python/node_table.h"

#include <array>
#include <cstring>
#include <string_view>

#include "engine/node_kind.h"
#include "files/dump_file.h"

namespace vendrel::python {

namespace {

using Keyword = std::array<char32_t, 8>;

// The keyword of every code as the array keeps it; an empty one for codes
// outside 0..24.
std::array<Keyword, kKindCount + 1> keywords() {
  std::array<Keyword, kKindCount + 1> table{};
  for (std::int32_t kind = 0; kind < kKindCount; ++kind) {
    const std::string_view word = keywordOfKind(kind);
    for (std::size_t i = 0; i < word.size() && i < 8; ++i) table[static_cast<std::size_t>(kind)][i] = word[i];
  }
  return table;
}

void fillRow(const Node& node, std::int32_t id, const NodeNumbers& numbers, NodeRow& row) {
  static const std::array<Keyword, kKindCount + 1> kKeywords = keywords();
  const bool known = node.kind >= 0 && node.kind < kKindCount;
  row.kind = node.kind;
  std::memcpy(row.keyword, kKeywords[known ? static_cast<std::size_t>(node.kind) : kKindCount].data(),
              sizeof row.keyword);
  row.id = id;
  row.x = node.x;
  row.y = node.y;
  row.angle = node.angle;
  row.vx = node.vx;
  row.vy = node.vy;
  row.spin = node.spin;
  row.size = node.size;
  for (std::size_t port = 0; port < 4; ++port) {
    row.signal[port] = node.signal[port];
    const Link& link = node.links[port];
    const std::uint32_t partner = link.partner == nullptr ? 0 : numbers.find(link.partner);
    row.link[port] = static_cast<std::int32_t>(partner) - 1;
    row.linkPort[port] = partner == 0 ? std::int8_t{-1} : static_cast<std::int8_t>(link.partnerPort & 3);
  }
  row.lastInput = node.lastInput;
}

}  // namespace

const std::vector<NodeField>& nodeFields() {
  static const std::vector<NodeField> fields = {
      {"kind", "<i4", offsetof(NodeRow, kind), "kind code, 0 to 24"},
      {"keyword", "<U8", offsetof(NodeRow, keyword), "kind keyword ('' for a code outside 0 to 24)"},
      {"id", "<i4", offsetof(NodeRow, id), "1, 2, 3, ... in walking order, as a dump numbers its records"},
      {"x", "<f8", offsetof(NodeRow, x), "centre"},
      {"y", "<f8", offsetof(NodeRow, y), "centre"},
      {"angle", "<f8", offsetof(NodeRow, angle), "heading in radians, 0 facing +y"},
      {"vx", "<f8", offsetof(NodeRow, vx), "velocity per iteration"},
      {"vy", "<f8", offsetof(NodeRow, vy), "velocity per iteration"},
      {"spin", "<f8", offsetof(NodeRow, spin), "turning per iteration, radians"},
      {"size", "<f8", offsetof(NodeRow, size), "half the side"},
      {"signal", "(4,)<i4", offsetof(NodeRow, signal), "the signals shown at ports 0 (front) to 3"},
      {"last_input", "<i4", offsetof(NodeRow, lastInput), "what a pulse last saw"},
      {"link", "(4,)<i4", offsetof(NodeRow, link), "per port, the row of the linked node, -1 for none"},
      {"link_port", "(4,)i1", offsetof(NodeRow, linkPort), "per port, the linked node's port, -1 for none"},
  };
  return fields;
}

bool fillNodeRows(const Network& network, NodeRow* rows, std::size_t count) {
  const NodeNumbers numbers = numberNodes(network);
  std::size_t filled = 0;
  for (const auto& cell : network.cells()) {
    for (const Node* node : cell->nodes) {
      if (filled == count) return false;
      fillRow(*node, static_cast<std::int32_t>(filled + 1), numbers, rows[filled]);
      ++filled;
    }
  }
  return filled == count;
}

}  // namespace vendrel::python
