#include "files/input_file.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/geometry.h"
#include "engine/node_kind.h"
#include "files/name_table.h"
#include "files/script_description.h"
#include "files/text_source.h"

namespace vendrel {

namespace {

// Word views last only until the next read, so each is used or copied
// before the next one is read.
bool readNode(TextSource& in, Network& network, NameTable& names, std::string& name, NodeNames* kept) {
  std::string_view word;
  double x = 0;
  double y = 0;
  double angle = 0;
  double size = 0;
  if (!in.word(name, "a node name") || !in.word(word, "a kind word")) return false;
  const std::int32_t kind = kindFromKeyword(word);
  if (!in.real(x, "a real number for x") || !in.real(y, "a real number for y") ||
      !in.real(angle, "a real number for the angle") || !in.real(size, "a real number for the size")) {
    return false;
  }
  const Node node(x, y, scriptHeading(angle), 0, 0, 0, size, kind);
  Node* stored = network.addNode(node);
  names.bind(name, stored);
  if (kept != nullptr) kept->add(stored, name);
  return true;
}

bool readNodeAtPos(TextSource& in, Network& network, NameTable& names, std::string& name) {
  double x = 0;
  double y = 0;
  if (!in.word(name, "a node name") || !in.real(x, "a real number for x") ||
      !in.real(y, "a real number for y")) {
    return false;
  }
  names.bind(name, network.nodeAt(x, y, 8.0, nullptr));
  return true;
}

// The table does not change within a statement, so each name is looked up
// as soon as it is read.
bool readConnect(TextSource& in, const NameTable& names) {
  std::string_view name;
  if (!in.word(name, "the first node name")) return false;
  Node* nodeA = names.find(name);
  if (!in.word(name, "the second node name")) return false;
  Node* nodeB = names.find(name);
  if (nodeA != nullptr && nodeB != nullptr) connect(*nodeA, *nodeB);
  return true;
}

bool readSetNum(TextSource& in, const NameTable& names) {
  std::string_view name;
  std::int32_t value = 0;
  if (!in.word(name, "a node name")) return false;
  Node* node = names.find(name);
  if (!in.integer(value, "a 32-bit integer value")) return false;
  if (node != nullptr) node->setOutput(value);
  return true;
}

bool isStatement(std::string_view keyword) {
  return keyword == "node" || keyword == "nodeatpos" || keyword == "connect" || keyword == "setnum";
}

bool readStatement(std::string_view keyword, TextSource& in, Network& network, NameTable& names,
                   std::string& name, NodeNames* kept) {
  if (keyword == "node") return readNode(in, network, names, name, kept);
  if (keyword == "nodeatpos") return readNodeAtPos(in, network, names, name);
  if (keyword == "connect") return readConnect(in, names);
  if (keyword == "setnum") return readSetNum(in, names);
  return true;  // any other word is skipped
}

// Reads the script; with `info`, keeps what it says besides the network.
ReadResult readScript(TextSource& in, Network& network, ScriptInfo* info) {
  NameTable names;
  std::string name;  // reused, so that names cost no allocation of their own
  std::string_view keyword;
  ScriptDescription description;
  bool beforeStatements = info != nullptr;
  while (in.good()) {
    // Only the end of the file can fail a word, and that is a normal end.
    if (in.atEnd()) break;
    const std::size_t line = beforeStatements ? in.nextLine() : 0;
    if (!in.word(keyword, "a statement keyword")) break;
    if (beforeStatements) {
      beforeStatements = !isStatement(keyword);
      if (beforeStatements) description.add(keyword, line);
    }
    if (!readStatement(keyword, in, network, names, name, info != nullptr ? &info->names : nullptr)) break;
  }
  if (info != nullptr) {
    info->description = description.text();
    info->names.finish();
  }
  return in.result();
}

}  // namespace

double scriptHeading(double angle) {
  const double r = std::fmod(angle, kTwoPi);
  return r < 0 ? r + kTwoPi : r;
}

ReadResult readInputFile(const std::string& path, Network& network) {
  TextSource in(path);
  return readScript(in, network, nullptr);
}

ReadResult readInputFile(const std::string& path, Network& network, ScriptInfo& info) {
  TextSource in(path);
  return readScript(in, network, &info);
}

ReadResult readInputText(std::string_view text, const std::string& name, Network& network) {
  TextSource in(text, name);
  return readScript(in, network, nullptr);
}

}  // namespace vendrel
