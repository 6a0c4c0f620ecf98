#include "python/node_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <system_error>
#include <thread>

#include "engine/node_kind.h"
#include "python/rows_by_address.h"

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

// Everything but the partners' rows.
void fillRow(const Node& node, std::int32_t id, NodeRow& row) {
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
  row.lastInput = node.lastInput;
  for (std::size_t port = 0; port < 4; ++port) row.signal[port] = node.signal[port];
}

void fillLinks(const Node& node, RowsByAddress::Cursor& rowOf, NodeRow& row) {
  for (std::size_t port = 0; port < 4; ++port) {
    const Link& link = node.links[port];
    const std::int32_t partner = link.partner == nullptr ? -1 : rowOf.find(link.partner);
    row.link[port] = partner;
    row.linkPort[port] = partner < 0 ? std::int8_t{-1} : static_cast<std::int8_t>(link.partnerPort & 3);
  }
}

// Below this many nodes a table is filled on one thread: a second would
// cost more to start than it saves.
constexpr std::size_t kSharedFromNodes = 65536;

// Runs part(first, last) over [0, count) split among up to two threads.
template <typename Part>
void splitRows(std::size_t count, const Part& part) {
  if (count < kSharedFromNodes || std::thread::hardware_concurrency() < 2) {
    part(0, count);
    return;
  }
  const std::size_t half = count / 2;
  std::thread other;
  try {
    other = std::thread([&] { part(half, count); });
  } catch (const std::system_error&) {
    part(0, count);  // no thread to be had: slower, the same
    return;
  }
  part(0, half);
  other.join();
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
  // The nodes in walking order, so that the rows can be shared out.
  std::vector<const Node*> order;
  order.reserve(count);
  RowsByAddress rowOf;
  for (const auto& cell : network.cells()) {
    for (const Node* node : cell->nodes) {
      if (order.size() == count) return false;
      order.push_back(node);
      rowOf.prepare(node);
    }
  }
  if (order.size() != count) return false;
  splitRows(count, [&](std::size_t first, std::size_t last) {
    RowsByAddress::Cursor cursor(rowOf);
    for (std::size_t row = first; row < last; ++row) {
      fillRow(*order[row], static_cast<std::int32_t>(row + 1), rows[row]);
      cursor.add(order[row], static_cast<std::int32_t>(row));
    }
  });
  // A partner may come later in the walk: the links are filled once every
  // row is known.
  splitRows(count, [&](std::size_t first, std::size_t last) {
    RowsByAddress::Cursor cursor(rowOf);
    for (std::size_t row = first; row < last; ++row) fillLinks(*order[row], cursor, rows[row]);
  });
  return true;
}

}  // namespace vendrel::python
