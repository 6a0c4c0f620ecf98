#include "files/script_writer.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/geometry.h"
#include "engine/node_kind.h"
#include "files/dump_file.h"
#include "files/input_file.h"
#include "files/replacing_file.h"
#include "files/script_text.h"

namespace vendrel {

namespace {

// "n" and the number, at `buf` (room for 11 characters).
std::string_view nameOf(std::uint32_t number, char* buf) {
  buf[0] = 'n';
  return {buf, static_cast<std::size_t>(std::to_chars(buf + 1, buf + 11, number).ptr - buf)};
}

bool writable(const Node& node) {
  return std::isfinite(node.x) && std::isfinite(node.y) && std::isfinite(node.angle) && std::isfinite(node.size);
}

// `node` as its statement makes it when read back, where that differs (only
// its heading can): `scratch` holds the copy.
const Node& asRead(const Node& node, Node& scratch) {
  if (headingWithinOneTurn(node.angle)) return node;
  scratch = node;
  scratch.angle = reduceByWholeTurns(scriptHeading(node.angle));
  return scratch;
}

class ScriptWriter {
 public:
  ScriptWriter(const Network& network, std::ostream& out) : network_(network), text_(out) {}

  std::vector<ScriptFinding> write() {
    const DumpIds numbers = numberNodes(network_);
    text_.line("A network written as a script: its nodes, their links and front values.");
    text_.line("");
    forEachNode([&](const Node& node, std::uint32_t number, const Cell& cell) { writeNode(node, number, cell); });
    forEachNode([&](const Node& node, std::uint32_t number, const Cell&) { writeLinks(node, number, numbers); });
    forEachNode([&](const Node& node, std::uint32_t number, const Cell&) { writeFront(node, number); });
    text_.finish();
    return findings_.take();
  }

 private:
  template <typename Visit>
  void forEachNode(Visit visit) const {
    std::uint32_t number = 1;  // walking order, as numberNodes counts
    for (const auto& cell : network_.cells()) {
      for (const Node* node : cell->nodes) visit(*node, number++, *cell);
    }
  }

  // Reading the script files every node in the cell its centre lies in, in
  // the order written: the walking order comes back as long as every node
  // is in that cell now.
  void writeNode(const Node& node, std::uint32_t number, const Cell& cell) {
    if (!writable(node)) {
      findings_.leftOut(node, number);
      return;
    }
    findings_.checkNode(node, number, network_.keyOf(node.x, node.y) == cell.key);
    const std::string_view kind = keywordOfKind(node.kind);
    text_.node(nameOf(number, name_), kind.empty() ? keywordOfKind(kIns) : kind, node.x, node.y, node.angle,
               node.size);
  }

  // Each link is written from the end that comes first in walking order (or
  // at its lower port, when a node is linked to itself), as a connect from
  // whichever end makes it.
  void writeLinks(const Node& node, std::uint32_t number, const DumpIds& numbers) {
    if (!writable(node)) return;
    for (int port = 0; port < 4; ++port) {
      const Link& link = node.links[static_cast<std::size_t>(port)];
      const Node* partner = link.partner;
      if (partner == nullptr || !writable(*partner)) continue;
      const std::uint32_t partnerNumber = numbers.find(partner);
      const int partnerPort = link.partnerPort;
      const bool returned = partnerNumber != 0 && partnerPort >= 0 && partnerPort < 4 &&
                            partner->links[static_cast<std::size_t>(partnerPort)].partner == &node &&
                            partner->links[static_cast<std::size_t>(partnerPort)].partnerPort == port;
      if (returned && (partnerNumber < number || (partner == &node && partnerPort < port))) continue;
      if (!returned || partner == &node) {
        findings_.linkNotMade(node, number, port, partnerNumber);
      } else if (connectMakes(node, port, *partner, partnerPort)) {
        text_.connect(nameOf(number, name_), nameOf(partnerNumber, partnerName_));
      } else if (connectMakes(*partner, partnerPort, node, port)) {
        text_.connect(nameOf(partnerNumber, partnerName_), nameOf(number, name_));
      } else {
        findings_.linkNotMade(node, number, port, partnerNumber);
      }
    }
  }

  // Whether connect(a, b), on the nodes as read back, links a's port `portA`
  // with b's port `portB`.
  bool connectMakes(const Node& a, int portA, const Node& b, int portB) {
    const FacingPorts ports = facingPorts(asRead(a, scratchA_), asRead(b, scratchB_));
    return ports.a == portA && ports.b == portB;
  }

  void writeFront(const Node& node, std::uint32_t number) {
    if (writable(node) && node.nextSignal[0] != 0) text_.setnum(nameOf(number, name_), node.nextSignal[0]);
  }

  const Network& network_;
  ScriptText text_;
  ScriptFindings findings_;
  char name_[12];
  char partnerName_[12];
  Node scratchA_;
  Node scratchB_;
};

}  // namespace

std::vector<ScriptFinding> writeScript(const Network& network, std::ostream& out) {
  return ScriptWriter(network, out).write();
}

ScriptWriteResult writeScriptFile(const Network& network, const std::string& path) {
  ReplacingFile file(path);
  if (!file.opened()) return {file.openResult(), {}};
  std::vector<ScriptFinding> findings = writeScript(network, file.stream());
  return {file.commit(), std::move(findings)};
}

std::vector<ScriptFinding> scriptFindings(const Network& network) {
  std::ostream nowhere(nullptr);  // a stream without a buffer takes everything and keeps nothing
  return writeScript(network, nowhere);
}

}  // namespace vendrel
