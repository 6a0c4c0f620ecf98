// Writing dump records.

#include <charconv>
#include <vector>

#include "engine/behaviours.h"
#include "files/dump_file.h"
#include "files/dump_real.h"
#include "files/replacing_file.h"

namespace vendrel {

namespace {

// Longest record: a kind, seven reals, five signed and one unsigned 32-bit
// number and four links of two unsigned ones, with their blanks and line ends.
constexpr std::size_t kMaxRecordLength = 12 + 7 * kDumpRealMaxLength + 6 * 13 + 4 * 22 + 8;

// Text is gathered in blocks of about this size before it goes to the stream.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

template <typename Integer>
char* writeNumber(char* out, Integer value, char after) {
  out = std::to_chars(out, out + 11, value).ptr;
  *out = after;
  return out + 1;
}

// The signals a record keeps: those the node shows, except a dark front
// about to show a value that the node's kind keeps (it does not compute its
// front), which is kept as it will be shown. That is a network read from a
// script and not yet run, whose setnum values would otherwise be lost.
std::array<std::int32_t, 4> signalsKept(const Node& node) {
  std::array<std::int32_t, 4> kept = node.signal;
  if (kept[0] == 0 && !computesFront(node.kind)) kept[0] = node.nextSignal[0];
  return kept;
}

// Formats one record at `out` (room for kMaxRecordLength characters), the
// node itself numbered `id`; returns the position after it.
char* formatRecord(char* out, const Node& node, std::uint32_t id, const NodeNumbers& ids) {
  out = writeNumber(out, node.kind, ' ');
  for (const double value : {node.x, node.y, node.angle}) out = writeDumpReal(out, value);
  *out++ = '\n';
  for (const double value : {node.vx, node.vy, node.spin, node.size}) out = writeDumpReal(out, value);
  *out++ = '\n';
  for (const std::int32_t value : signalsKept(node)) out = writeNumber(out, value, ' ');
  *out++ = '\n';
  out = writeNumber(out, node.lastInput, ' ');
  *out++ = '\n';
  out = writeNumber(out, id, ' ');
  *out++ = '\n';
  for (const Link& link : node.links) {
    out = writeNumber(out, static_cast<std::uint32_t>(link.partnerPort), ' ');
    out = writeNumber(out, link.partner == nullptr ? 0u : ids.find(link.partner), '\n');
  }
  *out++ = '\n';
  return out;
}

}  // namespace

NodeNumbers numberNodes(const Network& network) {
  NodeNumbers ids;
  ids.reserve(network.nodeCount());
  std::uint32_t next = 1;
  for (const auto& cell : network.cells()) {
    for (const Node* node : cell->nodes) ids.insert(node, next++);
  }
  return ids;
}

void writeNodeRecord(const Node& node, const DumpIds& ids, std::ostream& out) {
  char text[kMaxRecordLength];
  const char* const end = formatRecord(text, node, ids.find(&node), ids);
  out.write(text, end - text);
}

void writeDump(const Network& network, std::ostream& out) {
  const NodeNumbers ids = numberNodes(network);
  std::vector<char> block(kBlockBytes + kMaxRecordLength);
  char* const begin = block.data();
  char* end = begin;
  std::uint32_t id = 1;  // walking order, as numberNodes counts
  for (const auto& cell : network.cells()) {
    for (const Node* node : cell->nodes) {
      end = formatRecord(end, *node, id++, ids);
      if (static_cast<std::size_t>(end - begin) >= kBlockBytes) {
        out.write(begin, end - begin);
        end = begin;
      }
    }
  }
  out.write(begin, end - begin);
}

WriteResult writeDumpFile(const Network& network, const std::string& path) {
  ReplacingFile file(path);
  if (!file.opened()) return file.openResult();
  writeDump(network, file.stream());
  return file.commit();
}

}  // namespace vendrel
