#include "files/change_file.h"

#include <cstdint>

#include "engine/node_kind.h"
#include "files/ascii_case.h"
#include "files/text_source.h"

namespace vendrel {

namespace {

constexpr double kReplaceRadius = 8.0;

bool applyReplace(TextSource& in, Network& network) {
  double x = 0;
  double y = 0;
  std::string kindWord;
  std::uint32_t quarterTurns = 0;
  if (!in.real(x, "a real number for x") || !in.real(y, "a real number for y") ||
      !in.word(kindWord, "a kind word") || !in.unsignedInteger(quarterTurns, "a whole number of quarter turns")) {
    return false;
  }
  if (Node* node = network.nodeAt(x, y, kReplaceRadius, nullptr)) {
    node->setKindAndOrientation(kindFromKeyword(kindWord), quarterTurns);
    network.forgetMarks();
  }
  return true;
}

bool applyExcise(TextSource& in, Network& network) {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
  if (!in.real(x1, "a real number for x1") || !in.real(y1, "a real number for y1") ||
      !in.real(x2, "a real number for x2") || !in.real(y2, "a real number for y2")) {
    return false;
  }
  network.removeInRect(x1, y1, x2, y2);
  return true;
}

ReadResult applyChanges(TextSource& in, Network& network) {
  std::string keyword;
  while (in.good()) {
    // Only the end of the file can fail a word, and that is a normal end.
    if (in.atEnd() || !in.word(keyword, "a statement keyword")) break;
    bool applied = true;
    if (equalsIgnoringAsciiCase(keyword, "rep")) {
      applied = applyReplace(in, network);
    } else if (equalsIgnoringAsciiCase(keyword, "exc")) {
      applied = applyExcise(in, network);
    }  // any other word is skipped
    if (!applied) break;
  }
  return in.result();
}

}  // namespace

ReadResult applyChangeFile(const std::string& path, Network& network) {
  TextSource in(path);
  return applyChanges(in, network);
}

ReadResult applyChangeText(std::string_view text, const std::string& name, Network& network) {
  TextSource in(text, name);
  return applyChanges(in, network);
}

}  // namespace vendrel
