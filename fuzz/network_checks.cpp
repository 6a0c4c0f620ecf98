#include "fuzz/network_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unordered_set>

#include "files/animation_file.h"
#include "files/dump_file.h"
#include "fuzz/scratch_file.h"

namespace vendrel::fuzz {

namespace {

std::unordered_set<const Node*> liveNodes(const Network& network) {
  std::unordered_set<const Node*> nodes;
  for (const auto& cell : network.cells()) nodes.insert(cell->nodes.begin(), cell->nodes.end());
  return nodes;
}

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
  require(r.complete() && r.warnings.empty(), "a saved dump reads back completely and without warnings");
  require(once.nodeCount() == network.nodeCount(), "a saved dump reads back every node");
  require(linkedPorts(once) == linkedPorts(network), "a saved dump reads back every link");

  // Saving rounds the reals; from then on a save and load changes nothing.
  const std::string second = dumpText(once);
  Network twice;
  require(readDumpText(second, twice).complete(), "a saved dump reads back completely");
  require(dumpText(twice) == second, "saving what was loaded gives the same bytes");
}

void runAndCheck(Network& network, int iterations) {
  requireLinksSymmetric(network);
  const bool finite = allFinite(network);
  for (int i = 0; i < iterations; ++i) {
    network.iterate();
    requireLinksSymmetric(network);
    if (finite) require(allFinite(network), "a network of finite numbers stays finite");
  }
  std::ostringstream frames;
  writeFrameIfDue(network, frames, 1);
  require(!frames.str().empty(), "a frame ends with its mark");
}

}  // namespace vendrel::fuzz
