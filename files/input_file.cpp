#include "files/input_file.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/geometry.h"
#include "engine/node_kind.h"
#include "files/name_table.h"
#include "files/text_source.h"

namespace vendrel {

namespace {

// The script's own reduction: the non-negative remainder of whole turns.
double reduceScriptAngle(double angle) {
  double r = std::fmod(angle, kTwoPi);
  if (r < 0) r += kTwoPi;
  return r;
}

bool readNode(TextSource& in, Network& network, NameTable& names) {
  std::string_view name;
  std::string_view kindWord;
  double x = 0;
  double y = 0;
  double angle = 0;
  double size = 0;
  if (!in.word(name, "a node name") || !in.word(kindWord, "a kind word") ||
      !in.real(x, "a real number for x") || !in.real(y, "a real number for y") ||
      !in.real(angle, "a real number for the angle") || !in.real(size, "a real number for the size")) {
    return false;
  }
  const Node node(x, y, reduceScriptAngle(angle), 0, 0, 0, size, kindFromKeyword(kindWord));
  names.bind(name, network.addNode(node));
  return true;
}

bool readNodeAtPos(TextSource& in, Network& network, NameTable& names) {
  std::string_view name;
  double x = 0;
  double y = 0;
  if (!in.word(name, "a node name") || !in.real(x, "a real number for x") ||
      !in.real(y, "a real number for y")) {
    return false;
  }
  names.bind(name, network.nodeAt(x, y, 8.0, nullptr));
  return true;
}

bool readConnect(TextSource& in, const NameTable& names) {
  std::string_view a;
  std::string_view b;
  if (!in.word(a, "the first node name") || !in.word(b, "the second node name")) return false;
  Node* nodeA = names.find(a);
  Node* nodeB = names.find(b);
  if (nodeA != nullptr && nodeB != nullptr) connect(*nodeA, *nodeB);
  return true;
}

bool readSetNum(TextSource& in, const NameTable& names) {
  std::string_view name;
  std::int32_t value = 0;
  if (!in.word(name, "a node name") || !in.integer(value, "a 32-bit integer value")) return false;
  if (Node* node = names.find(name)) node->setOutput(value);
  return true;
}

bool readStatement(std::string_view keyword, TextSource& in, Network& network, NameTable& names) {
  if (keyword == "node") return readNode(in, network, names);
  if (keyword == "nodeatpos") return readNodeAtPos(in, network, names);
  if (keyword == "connect") return readConnect(in, names);
  if (keyword == "setnum") return readSetNum(in, names);
  return true;  // any other word is skipped
}

}  // namespace

ReadResult readInputFile(const std::string& path, Network& network) {
  TextSource in(path);
  NameTable names;  // views into the text of `in`
  std::string_view keyword;
  while (in.good()) {
    // Only the end of the file can fail a word, and that is a normal end.
    if (in.atEnd() || !in.word(keyword, "a statement keyword")) break;
    if (!readStatement(keyword, in, network, names)) break;
  }
  return in.result();
}

}  // namespace vendrel
