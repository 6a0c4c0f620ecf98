// The shortcuts for cells at rest against the same network without them:
// a settled circuit is disturbed in every way the marks must notice (a
// node kicked into motion, set spinning, added, removed, turned by hand)
// and must keep the bits of the full passes after every iteration, on one
// thread and on two.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/geometry.h"
#include "engine/network.h"
#include "engine/node_kind.h"
#include "files/input_file.h"
#include "files/network_generator.h"
#include "tests/support/build_network.h"
#include "tests/support/network_state.h"
#include "tests/support/temp_dir.h"

namespace vendrel {
namespace {

// Iterations before a disturbance, and after it.
constexpr int kSettling = 30;
constexpr int kAfterwards = 20;

// A generated circuit: linked, so most of its ports read their partners.
void loadLattice(Network& network, const std::string& path) {
  const ReadResult read = readInputFile(path, network);
  ASSERT_TRUE(read.complete()) << read.describe();
}

// A grid of unlinked nodes that touch port to port, so that every input is
// scanned and finds a neighbour's facing port; every port holds its own
// signal, and the heading of each node is one of four.
void placeGrid(Network& network) {
  for (int i = 0; i < 14; ++i) {
    for (int j = 0; j < 14; ++j) {
      Node* n = test::place(network, (i + j) % 3 == 0 ? kNot : kWire, i * 16.0, j * 16.0, ((i * 7 + j) % 4) * kHalfPi);
      n->signal = {i + 1, j + 2, i * j + 3, -i - j - 4};
    }
  }
}

// The first node of the first cell holding any, from cell `cellIndex` on.
Node& someNode(Network& network, std::size_t cellIndex) {
  const auto& cells = network.cells();
  for (std::size_t i = cellIndex % cells.size();; i = (i + 1) % cells.size()) {
    if (!cells[i]->nodes.empty()) return *cells[i]->nodes[0];
  }
}

struct Disturbance {
  const char* what;
  std::function<void(Network&)> apply;
};

const Disturbance kDisturbances[] = {
    {"a kick", [](Network& n) { someNode(n, 17).vx = 3.5; }},
    {"spins", [](Network& n) {
       for (std::size_t cell = 8; cell < 48; cell += 8) someNode(n, cell).spin = 1.2;
     }},
    {"a node added", [](Network& n) {
       const Node& near = someNode(n, 60);
       n.addNode(Node(near.x + 9, near.y + 3, 0.3, 0, 0, 0, 8, kWire));
     }},
    {"nodes removed", [](Network& n) {
       const Node& near = someNode(n, 80);
       n.removeInRect(near.x - 20, near.y - 20, near.x + 20, near.y + 20);
     }},
    {"nodes turned by hand", [](Network& n) {
       for (std::size_t cell = 8; cell < 48; cell += 8) {
         Node& node = someNode(n, cell);
         const auto quarter = static_cast<std::uint32_t>(std::lround(node.angle / kHalfPi));
         node.setKindAndOrientation(node.kind, quarter + 1);
       }
       n.forgetMarks();
     }},
};

class RestShortcuts : public ::testing::TestWithParam<bool> {};

// Each disturbance comes to a network that has settled, with the shortcuts
// taken, and the two networks are compared after every iteration that
// follows.
TEST_P(RestShortcuts, GiveTheBitsOfTheFullPassesThroughEveryKindOfChange) {
  const bool lattice = GetParam();
  test::TempDir dir;
  const std::string path = dir.write("lattice.inp", generatedNetwork(NetworkFamily::Lattice, 400, 3));
  for (const Disturbance& d : kDisturbances) {
    for (const unsigned threads : {1U, 2U}) {
      SCOPED_TRACE(std::string(d.what) + ", " + std::to_string(threads) + " threads");
      Network fast;
      Network plain;
      for (Network* network : {&fast, &plain}) {
        network->setThreads(threads, 0);
        network->allowRestShortcuts(network == &fast);
        if (lattice) {
          loadLattice(*network, path);
        } else {
          placeGrid(*network);
        }
        for (int i = 0; i < kSettling; ++i) network->iterate();
      }
      ASSERT_NE(fast.markGeneration(), 0);
      ASSERT_EQ(plain.markGeneration(), 0);
      d.apply(fast);
      d.apply(plain);
      for (int i = 0; i < kAfterwards; ++i) {
        fast.iterate();
        plain.iterate();
        ASSERT_TRUE(test::exactState(fast) == test::exactState(plain)) << "iteration " << i + 1 << " after";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Networks, RestShortcuts, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Lattice" : "TouchingGrid"; });

}  // namespace
}  // namespace vendrel
