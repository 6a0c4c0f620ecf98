/*
 * Reads change statements from a file or from text and applies them to a network through a
 * ChangeTarget. applyChanges reads keywords in order and hands "rep" and "exc" to helpers that
 * read their operands and call the target. The target's default methods edit the network directly.
 * nodesToExcise lists the nodes an excision would take without changing anything.
 */
#include "files/change_file.h"

#include <cstdint>

#include "engine/node_kind.h"
#include "files/ascii_case.h"
#include "files/text_source.h"

namespace vendrel {

namespace {

constexpr double kReplaceRadius = 8.0;

bool applyReplace(TextSource& in, Network& network, ChangeTarget& target) {
  double x = 0;
  double y = 0;
  std::string kindWord;
  std::uint32_t quarterTurns = 0;
  if (!in.real(x, "a real number for x") || !in.real(y, "a real number for y") ||
      !in.word(kindWord, "a kind word") || !in.unsignedInteger(quarterTurns, "a whole number of quarter turns")) {
    return false;
  }
  // When no node lies within the radius of the point, the statement is read but has no effect.
  if (Node* node = network.nodeAt(x, y, kReplaceRadius, nullptr)) {
    target.replace(network, *node, kindFromKeyword(kindWord), quarterTurns);
  }
  return true;
}

bool applyExcise(TextSource& in, Network& network, ChangeTarget& target) {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
  if (!in.real(x1, "a real number for x1") || !in.real(y1, "a real number for y1") ||
      !in.real(x2, "a real number for x2") || !in.real(y2, "a real number for y2")) {
    return false;
  }
  target.excise(network, x1, y1, x2, y2);
  return true;
}

ReadResult applyChanges(TextSource& in, Network& network, ChangeTarget& target) {
  std::string keyword;
  while (in.good()) {
    // Only the end of the file can fail a word, and that is a normal end.
    if (in.atEnd() || !in.word(keyword, "a statement keyword")) break;
    bool applied = true;
    if (equalsIgnoringAsciiCase(keyword, "rep")) {
      applied = applyReplace(in, network, target);
    } else if (equalsIgnoringAsciiCase(keyword, "exc")) {
      applied = applyExcise(in, network, target);
    }  // any other word is skipped
    // A failed operand read stops the loop; the TextSource result then reports where, and the
    // statements before it stay applied.
    if (!applied) break;
  }
  return in.result();
}

}  // namespace

void ChangeTarget::replace(Network& network, Node& node, std::int32_t kind, std::uint32_t quarterTurns) {
  node.setKindAndOrientation(kind, quarterTurns);
  network.forgetMarks();
}

void ChangeTarget::excise(Network& network, double x1, double y1, double x2, double y2) {
  network.removeInRect(x1, y1, x2, y2);
}

std::vector<Node*> nodesToExcise(const Network& network, double x1, double y1, double x2, double y2) {
  std::vector<Node*> removed;
  std::vector<Node*> slots;
  for (const auto& cell : network.cells()) {
    slots.assign(cell->nodes.begin(), cell->nodes.end());
    std::size_t s = 0;
    // A removal moves the last slot into position s and does not advance, so the moved node is
    // tested next. Example: slots A, B, C with A and C inside give A, then C, which was moved into
    // slot 0.
    while (s < slots.size()) {
      Node* node = slots[s];
      // The comparisons are strict, so nodes on an edge stay; with x1 >= x2 or y1 >= y2 nothing is
      // selected.
      if (x1 < node->x && node->x < x2 && y1 < node->y && node->y < y2) {
        removed.push_back(node);
        slots[s] = slots.back();
        slots.pop_back();
      } else {
        ++s;
      }
    }
  }
  return removed;
}

ReadResult applyChangeFile(const std::string& path, Network& network) {
  ChangeTarget direct;
  return applyChangeFile(path, network, direct);
}

ReadResult applyChangeFile(const std::string& path, Network& network, ChangeTarget& target) {
  TextSource in(path);
  return applyChanges(in, network, target);
}

ReadResult applyChangeText(std::string_view text, const std::string& name, Network& network) {
  TextSource in(text, name);
  ChangeTarget direct;
  return applyChanges(in, network, direct);
}

}  // namespace vendrel
