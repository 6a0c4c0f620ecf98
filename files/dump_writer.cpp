// Writing dump records.

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "files/dump_file.h"
#include "files/replacing_file.h"

namespace vendrel {

namespace {

// printf's %g of the single-precision value: six significant digits. A value
// beyond the single-precision range would become "inf" there, and so would
// not read back; it is written from the double instead, with the same
// six digits.
// Each value is followed by a blank.
void appendReal(std::string& text, double value) {
  const bool beyondFloat = std::isfinite(value) && std::fabs(value) > FLT_MAX;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g ", beyondFloat ? value : static_cast<double>(static_cast<float>(value)));
  text += buf;
}

std::uint32_t idOf(const DumpIds& ids, const Node* node) {
  const auto it = ids.find(node);
  return it == ids.end() ? 0 : it->second;
}

}  // namespace

DumpIds numberNodes(const Network& network) {
  DumpIds ids;
  ids.reserve(network.nodeCount());
  std::uint32_t next = 1;
  for (const auto& cell : network.cells()) {
    for (const Node* node : cell->nodes) ids.emplace(node, next++);
  }
  return ids;
}

void writeNodeRecord(const Node& node, const DumpIds& ids, std::ostream& out) {
  std::string text = std::to_string(node.kind) + ' ';
  for (const double value : {node.x, node.y, node.angle}) appendReal(text, value);
  text += '\n';
  for (const double value : {node.vx, node.vy, node.spin, node.size}) appendReal(text, value);
  text += '\n';
  for (const std::int32_t value : node.signal) text += std::to_string(value) + ' ';
  text += '\n' + std::to_string(node.lastInput) + " \n";
  text += std::to_string(idOf(ids, &node)) + " \n";
  for (const Link& link : node.links) {
    const std::uint32_t partner = link.partner == nullptr ? 0 : idOf(ids, link.partner);
    text += std::to_string(static_cast<std::uint32_t>(link.partnerPort)) + ' ' + std::to_string(partner) + '\n';
  }
  text += '\n';
  out << text;
}

void writeDump(const Network& network, std::ostream& out) {
  const DumpIds ids = numberNodes(network);
  for (const auto& cell : network.cells()) {
    for (const Node* node : cell->nodes) writeNodeRecord(*node, ids, out);
  }
}

WriteResult writeDumpFile(const Network& network, const std::string& path) {
  ReplacingFile file(path);
  if (!file.opened()) return file.openResult();
  writeDump(network, file.stream());
  return file.commit();
}

}  // namespace vendrel
