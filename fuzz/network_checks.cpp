/*
 * Checks that abort the process through require when a network or a read result breaks a rule.
 * Networks are written as dumps or scripts into strings, which are read back through scratch files
 * held in function statics, one per format, each call replacing the file. The round trips compare
 * node counts, linked-port counts and, for scripts, each node's fields in filing order;
 * runAndCheck iterates and repeats the link, structure and finiteness checks after every step.
 */
#include "fuzz/network_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <unordered_set>

#include "engine/node_kind.h"
#include "files/animation_file.h"
#include "files/dump_file.h"
#include "files/input_file.h"
#include "files/script_writer.h"
#include "fuzz/scratch_file.h"

namespace vendrel::fuzz {

namespace {

// Collects every node held by any cell; a node filed in two cells is kept once, so the set's size
// can be compared against nodeCount.
std::unordered_set<const Node*> liveNodes(const Network& network) {
  std::unordered_set<const Node*> nodes;
  for (const auto& cell : network.cells()) nodes.insert(cell->nodes.begin(), cell->nodes.end());
  return nodes;
}

// Counts ports that have a partner, so one link between two nodes counts twice, once from each
// end.
std::size_t linkedPorts(const Network& network) {
  std::size_t count = 0;
  for (const auto& cell : network.cells()) {
    for (const Node* node : cell->nodes) {
      count += static_cast<std::size_t>(
          std::count_if(node->links.begin(), node->links.end(), [](const Link& l) { return l.partner != nullptr; }));
    }
  }
  return count;
}

std::string dumpText(const Network& network) {
  std::ostringstream out;
  writeDump(network, out);
  return out.str();
}

// Reads `text` as a dump into `network`.
ReadResult readDumpText(const std::string& text, Network& network) {
  static ScratchFile file(".dmp");
  return readDumpFile(file.write(text), network);
}

std::string scriptText(const Network& network, std::vector<ScriptFinding>& findings) {
  std::ostringstream out;
  findings = writeScript(network, out);
  return out.str();
}

ReadResult readScriptText(const std::string& text, Network& network) {
  static ScratchFile file(".inp");
  return readInputFile(file.write(text), network);
}

// The count of the first finding with that loss, or zero when none has it.
std::size_t itemsOf(const std::vector<ScriptFinding>& findings, ScriptLoss loss) {
  for (const ScriptFinding& finding : findings) {
    if (finding.loss == loss) return finding.count;
  }
  return 0;
}

// A script holds only finite numbers, so a node with a non-finite centre, heading or size is left
// out of it.
bool writable(const Node& node) {
  return std::isfinite(node.x) && std::isfinite(node.y) && std::isfinite(node.angle) && std::isfinite(node.size);
}

// Bitwise equality: unlike ==, 0.0 and -0.0 differ and a NaN matches the same NaN.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Whether `read` is what the script of `node` makes of it.
bool writtenAlike(const Node& node, const Node& read) {
  // A kind with no script keyword is expected to read back as kIns.
  const std::int32_t kind = keywordOfKind(node.kind).empty() ? kIns : node.kind;
  // The heading is compared only when headingWithinOneTurn holds for the written one; otherwise
  // any heading read back passes.
  return read.kind == kind && sameBits(read.x, node.x) && sameBits(read.y, node.y) &&
         sameBits(read.size, node.size) && read.nextSignal[0] == node.nextSignal[0] &&
         (!headingWithinOneTurn(node.angle) || sameBits(read.angle, node.angle));
}

}  // namespace

void require(bool ok, std::string_view what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

const char* linkFault(const Network& network) {
  const auto nodes = liveNodes(network);
  if (nodes.size() != network.nodeCount()) return "a node the network counts is in none of its cells";
  for (const Node* node : nodes) {
    for (std::size_t port = 0; port < 4; ++port) {
      const Link& link = node->links[port];
      if (link.partner == nullptr) continue;
      if (link.partner == node) return "a node is linked to itself";
      if (nodes.count(link.partner) == 0) return "a link leads to a node outside the network";
      // Checked before partnerPort indexes the partner's four links.
      if (link.partnerPort < 0 || link.partnerPort > 3) return "a partner port is not 0 to 3";
      const Link& back = link.partner->links[static_cast<std::size_t>(link.partnerPort)];
      if (back.partner != node || back.partnerPort != static_cast<std::int32_t>(port)) {
        return "a partner does not link back through the same ports";
      }
    }
  }
  return nullptr;
}

void requireLinksSymmetric(const Network& network) {
  const char* fault = linkFault(network);
  // A string_view cannot be made from a null pointer, so an empty message is passed when there is
  // no fault.
  require(fault == nullptr, fault == nullptr ? "" : fault);
}

bool allFinite(const Network& network) {
  for (const auto& cell : network.cells()) {
    for (const Node* n : cell->nodes) {
      for (const double v : {n->x, n->y, n->angle, n->vx, n->vy, n->spin, n->size, n->sinAngle, n->cosAngle}) {
        if (!std::isfinite(v)) return false;
      }
    }
  }
  return true;
}

void requireSoundResult(const ReadResult& result, std::string_view text) {
  require(result.opened(), "a file that exists is opened");
  // Newlines plus one, so a two-line text with a final newline counts 3, letting a failure on the
  // empty last line pass.
  const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  if (result.complete()) {
    require(result.line == 0 && result.problem.empty(), "a complete read names no problem");
  } else {
    require(result.line >= 1 && result.line <= lines, "a partial read names a line of the file");
    require(!result.problem.empty(), "a partial read says what was wrong");
  }
  require(!result.describe().empty(), "a result can be described");
}

void requireDumpRoundTrip(const Network& network) {
  const std::string first = dumpText(network);
  Network once;
  const ReadResult r = readDumpText(first, once);
  // Only counts are compared here, since the values read back are rounded.
  require(r.complete() && r.warnings.empty(), "a saved dump reads back completely and without warnings");
  require(once.nodeCount() == network.nodeCount(), "a saved dump reads back every node");
  require(linkedPorts(once) == linkedPorts(network), "a saved dump reads back every link");

  // Saving rounds the reals; from then on a save and load changes nothing.
  const std::string second = dumpText(once);
  Network twice;
  require(readDumpText(second, twice).complete(), "a saved dump reads back completely");
  require(dumpText(twice) == second, "saving what was loaded gives the same bytes");
}

void requireScriptRoundTrip(const Network& network) {
  std::vector<ScriptFinding> findings;
  const std::string first = scriptText(network, findings);
  Network once;
  const ReadResult r = readScriptText(first, once);
  require(r.complete() && r.warnings.empty(), "a written script reads back completely and without warnings");

  // The nodes written, in the order reading files them: cell by cell of
  // their centres, the cells in the order they first come.
  std::vector<const Node*> written;
  // Linked ports whose own node or partner is left out; a link between a written and an unwritten
  // node counts from both ends, 2 ports, matching linkedPorts.
  std::size_t linksOfLeftOut = 0;
  for (const auto& cell : network.cells()) {
    for (const Node* node : cell->nodes) {
      if (writable(*node)) written.push_back(node);
      for (const Link& link : node->links) {
        linksOfLeftOut += link.partner != nullptr && (!writable(*node) || !writable(*link.partner)) ? 1 : 0;
      }
    }
  }
  std::map<CellKey, std::size_t> cellOrder;
  // try_emplace keeps the first index of a cell; the size is taken before insertion, so the cells
  // seen first get 0, 1, 2.
  for (const Node* node : written) cellOrder.try_emplace(network.keyOf(node->x, node->y), cellOrder.size());
  // Stable, so nodes of one cell keep their order within it; every key looked up here was inserted
  // above.
  std::stable_sort(written.begin(), written.end(), [&](const Node* a, const Node* b) {
    return cellOrder[network.keyOf(a->x, a->y)] < cellOrder[network.keyOf(b->x, b->y)];
  });

  // With 10 nodes of which 8 are writable, the script must report exactly 2 as not finite.
  require(itemsOf(findings, ScriptLoss::NotFinite) == network.nodeCount() - written.size(),
          "every node left out of a script is named");
  require(once.nodeCount() == written.size(), "a written script reads back every node it can hold");
  std::size_t at = 0;
  for (const auto& cell : once.cells()) {
    for (const Node* node : cell->nodes) {
      // The counts match by the check above, so at stays within written.
      require(writtenAlike(*written[at++], *node), "a node read back from a script is the node written");
    }
  }
  // Each unmade link loses 2 ports; for example 12 ports in the network, 1 unmade link and 2
  // left-out ports leave 8 read back.
  require(linkedPorts(once) + 2 * itemsOf(findings, ScriptLoss::UnmadeLink) + linksOfLeftOut == linkedPorts(network),
          "every link comes back from a script or is named");

  std::vector<ScriptFinding> again;
  const std::string second = scriptText(once, again);
  require(again.empty(), "a network read from a script holds nothing a script cannot");
  Network twice;
  require(readScriptText(second, twice).complete(), "a written script reads back completely");
  require(scriptText(twice, again) == second, "a script of what a script built is the same script");
}

void requireSound(const Network& network) {
  const std::string fault = network.check();
  require(fault.empty(), fault);
}

void runAndCheck(Network& network, int iterations) {
  requireLinksSymmetric(network);
  requireSound(network);
  // Taken once before running: a network that starts with a non-finite number is not required to
  // be finite afterwards.
  const bool finite = allFinite(network);
  for (int i = 0; i < iterations; ++i) {
    network.iterate();
    requireLinksSymmetric(network);
    requireSound(network);
    if (finite) require(allFinite(network), "a network of finite numbers stays finite");
  }
  std::ostringstream frames;
  writeFrameIfDue(network, frames, 1);
  require(!frames.str().empty(), "a frame ends with its mark");
}

}  // namespace vendrel::fuzz
