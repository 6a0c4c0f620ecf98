// The shortcuts of the force and logic passes against the plain searches
// they stand for, on crowded scenes with awkward values: every unlinked
// input read through the port scanner equals the full block search, and the
// contact loop over gathered blocks gives every velocity the same bits as
// meeting every pair in order.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/contact_block.h"
#include "engine/geometry.h"
#include "engine/motion.h"
#include "engine/network.h"
#include "engine/node_kind.h"
#include "engine/port_scanner.h"
#include "files/split_mix64.h"
#include "tests/support/build_network.h"

namespace vendrel {
namespace {

// Draws from a sequence that is the same on every platform.
class Draws : public SplitMix64 {
 public:
  using SplitMix64::SplitMix64;
  // In [0, 1), in steps of 2^-53.
  double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }
  template <typename T, std::size_t N>
  T pick(const T (&values)[N]) {
    return values[below(N)];
  }
};

struct Scene {
  const char* name;
  double originX;
  double originY;
  double spread;           // nodes lie in a square of this side
  std::vector<double> sizes;  // drawn from
  int nodes;
  std::vector<double> oddCoordinates;  // a few nodes get one of these as x or y
  int nudges = 0;  // grid scenes: each coordinate moved by up to this many steps to the next double
};

void PrintTo(const Scene& scene, std::ostream* os) { *os << scene.name; }

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

const Scene kScenes[] = {
    {"crowded", 0, 0, 120, {8}, 300, {}},
    {"mixed sizes", -40, 17, 150, {0.5, 3, 8, 8, 20, 45}, 300, {}},
    {"touching on a grid", 0, 0, 0, {8}, 0, {}},
    // Pairs that overlap or part by the last bits of their distance, with
    // sums of sizes whose square is exact (16) and is not.
    {"touching within a rounding", 0, 0, 0, {8, 8, 8 + 0x1p-30, 8 - 0x1p-49}, 0, {}, 2},
    {"tiny and zero sizes", 5, 5, 1e-140, {0, 1e-160, 1e-150, 0x1p-500, 0x1p-499, -1e-150}, 200, {}},
    {"far from the origin", 3.0e15, -7.5e14, 400, {8, 16}, 300, {}},
    {"not finite", 0, 0, 100, {8, kNaN, kInf}, 200, {kNaN, kInf, -kInf, 1e308}},
};

// Fills the network of a scene; the same seed gives the same network.
void build(Network& net, const Scene& scene, std::uint64_t seed) {
  Draws draws(seed);
  if (scene.nodes == 0) {
    // Nodes of size about 8 at spacing 16: neighbours touch, port to port.
    const auto nudged = [&](double v) {
      const int steps = static_cast<int>(draws.below(2 * static_cast<std::uint64_t>(scene.nudges) + 1)) - scene.nudges;
      for (int k = 0; k < std::abs(steps); ++k) v = std::nextafter(v, steps > 0 ? kInf : -kInf);
      return v;
    };
    for (int i = 0; i < 12; ++i) {
      for (int j = 0; j < 12; ++j) {
        const double x = nudged(i * 16.0);
        const double y = nudged(j * 16.0);
        const double size = scene.sizes[draws.below(scene.sizes.size())];
        Node* n = test::place(net, kWire, x, y, draws.pick({0.0, kHalfPi, 3.0}), size);
        n->signal = {i, j, i * j + 1, -i - j};
      }
    }
    return;
  }
  for (int i = 0; i < scene.nodes; ++i) {
    double x = scene.originX + draws.unit() * scene.spread;
    double y = scene.originY + draws.unit() * scene.spread;
    if (!scene.oddCoordinates.empty() && draws.next() % 10 == 0) {
      (draws.next() % 2 == 0 ? x : y) = draws.pick({scene.oddCoordinates[0], scene.oddCoordinates.back()});
    }
    const double size = scene.sizes[draws.next() % scene.sizes.size()];
    Node* n = test::place(net, kWire, x, y, draws.unit() * 6.283185307179586, size);
    for (std::int32_t& s : n->signal) s = static_cast<std::int32_t>(draws.next() % 1000) + 1;
  }
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class FastPaths : public testing::TestWithParam<Scene> {};

TEST_P(FastPaths, ScannedInputsEqualTheBlockSearch) {
  Network net;
  build(net, GetParam(), 1);
  PortScanner scanner;
  int nonZero = 0;
  for (const auto& cell : net.cells()) {
    scanner.startCell(*cell);
    for (const Node* node : cell->nodes) {
      scanner.startNode(*node);
      for (int port = 0; port < 4; ++port) {
        const std::int32_t expected = node->input(port, net, *cell);
        ASSERT_EQ(scanner.scan(port), expected) << "port " << port << " of the node at " << node->x << ", " << node->y;
        nonZero += expected != 0 ? 1 : 0;
      }
      // A probe at the node's own centre searches the same block.
      ASSERT_EQ(scanner.nearest(node->x, node->y, 2 * node->size, node),
                cell->nearestNode(node->x, node->y, 2 * node->size, node));
    }
  }
  // The scene is crowded enough for many ports to read something.
  if (GetParam().spread > 1 && GetParam().originX < 1e15) {
    EXPECT_GT(nonZero, 20);
  }
}

// Every pair in the order the contact loop meets them, without shortcuts.
void contactEveryPair(Cell& cell) {
  for (std::size_t s = 0; s < cell.nodes.size(); ++s) {
    Node& p = *cell.nodes[s];
    for (std::size_t t = s + 1; t < cell.nodes.size(); ++t) contact(p, *cell.nodes[t]);
    for (std::size_t k = 5; k < 9; ++k) {
      if (Cell* other = cell.neighbour(k)) {
        for (Node* q : other->nodes) contact(p, *q);
      }
    }
    p.linkForces();
  }
}

TEST_P(FastPaths, GatheredContactsGiveTheBitsOfEveryPair) {
  Network fast;
  Network plain;
  build(fast, GetParam(), 2);
  build(plain, GetParam(), 2);
  ContactBlock block;
  for (const auto& cell : fast.cells()) cell->applyContacts(block);
  for (const auto& cell : plain.cells()) contactEveryPair(*cell);
  const std::vector<Node*> a = test::nodesInWalkOrder(fast);
  const std::vector<Node*> b = test::nodesInWalkOrder(plain);
  ASSERT_EQ(a.size(), b.size());
  int pushed = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    ASSERT_TRUE(sameBits(a[i]->vx, b[i]->vx) && sameBits(a[i]->vy, b[i]->vy))
        << "node " << i << ": " << a[i]->vx << ", " << a[i]->vy << " against " << b[i]->vx << ", " << b[i]->vy;
    pushed += a[i]->vx != 0 ? 1 : 0;
  }
  if (GetParam().spread > 1) {
    EXPECT_GT(pushed, 20);
  }
}

// The force pass over the whole list, whose turns compute the bearings of
// eight link ends at once across cells (LinkTurns), against each node's
// links one by one (Node::linkForces): the same velocities and spins.
TEST_P(FastPaths, BatchedTurnsGiveTheBitsOfEachLinkAlone) {
  Network fast;
  Network plain;
  build(fast, GetParam(), 3);
  build(plain, GetParam(), 3);
  // The same links in both: node i to a node some way along the walk.
  const std::vector<Node*> a = test::nodesInWalkOrder(fast);
  const std::vector<Node*> b = test::nodesInWalkOrder(plain);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i + 7 < a.size(); i += 2) {
    connect(*a[i], *a[i + 1 + i % 7]);
    connect(*b[i], *b[i + 1 + i % 7]);
  }
  fast.forcePass();
  for (const auto& cell : plain.cells()) contactEveryPair(*cell);
  for (Node* n : b) n->damp();
  int turned = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    ASSERT_TRUE(sameBits(a[i]->vx, b[i]->vx) && sameBits(a[i]->vy, b[i]->vy) && sameBits(a[i]->spin, b[i]->spin))
        << "node " << i << ": " << a[i]->vx << ", " << a[i]->vy << ", " << a[i]->spin << " against " << b[i]->vx
        << ", " << b[i]->vy << ", " << b[i]->spin;
    turned += a[i]->spin != 0 ? 1 : 0;
  }
  if (GetParam().spread > 1 && GetParam().originX < 1e15) {
    EXPECT_GT(turned, 20);
  }
}

struct ProbeCounts {
  int culled = 0;
  int found = 0;
};

// Probes around every node, as far out as the acting kinds probe, at their
// radii and more: the search over the cells that blockCellsNear leaves
// finds what the search over the whole block finds.
ProbeCounts expectProbesOverNearCellsMatch(Network& net, std::uint64_t seed) {
  Draws draws(seed);
  ProbeCounts counts;
  for (const Node* node : test::nodesInWalkOrder(net)) {
    for (int k = 0; k < 6; ++k) {
      const double turn = draws.unit() * 6.283185307179586;
      const double reach = (0.5 + 2.5 * draws.unit()) * node->size;
      const double x = node->x + reach * std::sin(turn);
      const double y = node->y + reach * std::cos(turn);
      const double radius = draws.pick({0.5, 1.0, 1.5, 2.0, 6.0}) * node->size;
      const Cell* cell = net.cellAt(x, y, true);
      const unsigned cells = net.blockCellsNear(*cell, x, y, radius);
      const Node* expected = cell->nearestNode(x, y, radius, node);
      const Node* found = cell->nearestNode(x, y, radius, node, cells);
      EXPECT_EQ(found, expected) << "probe at " << x << ", " << y << " radius " << radius << " cells " << cells;
      if (found != expected) return counts;  // one report is enough
      counts.culled += cells != Cell::kWholeBlock ? 1 : 0;
      counts.found += expected != nullptr ? 1 : 0;
    }
  }
  return counts;
}

TEST_P(FastPaths, ProbesPassOverOnlyCellsThatCannotHoldTheNearestNode) {
  Network net;
  build(net, GetParam(), 3);
  const ProbeCounts counts = expectProbesOverNearCellsMatch(net, 4);
  if (GetParam().spread > 1 && GetParam().originX < 1e15) {
    EXPECT_GT(counts.culled, 100);
    EXPECT_GT(counts.found, 100);
  }
}

// Cells whose sides are not powers of two: their bounds are rounded.
TEST(ProbeCulling, CellsOfAnySizeArePassedOverOnlyWhenTooFar) {
  for (const auto& [width, height] : {std::pair{10.3, 7.7}, std::pair{0.1, 3.0}, std::pair{100.0 / 3, 32.0}}) {
    Network net(width, height);
    build(net, kScenes[1], 5);
    const ProbeCounts counts = expectProbesOverNearCellsMatch(net, 6);
    EXPECT_GT(counts.culled, 100) << width << " by " << height;
  }
}

// A node that moves more than a cell in one step is handed on one cell and
// lies beyond it until later moves catch up; a probe at its position must
// still find it through the cell that holds it.
TEST(ProbeCulling, NodesOutsideTheirCellsAreNotPassedOver) {
  Network net;
  Node* thrown = test::place(net, kWire, 4, 4);
  net.iterate();  // nodes move from the second iteration on
  thrown->vx = 80;
  net.iterate();
  ASSERT_FALSE(net.nodesWithinTheirCells());
  ASSERT_EQ(net.keyOf(thrown->x, thrown->y).cx, 2);
  const Cell* probed = net.cellAt(thrown->x, 4, true);
  const Node* held = net.findCell({1, 0})->nodes[0];
  ASSERT_EQ(held, thrown);
  EXPECT_EQ(probed->nearestNode(thrown->x, 4, 8, nullptr, net.blockCellsNear(*probed, thrown->x, 4, 8)), thrown);
  // Once it is filed where it lies, its old column is passed over.
  thrown->vx = 0;
  net.iterate();
  ASSERT_TRUE(net.nodesWithinTheirCells());
  EXPECT_EQ(net.blockCellsNear(*probed, thrown->x, 4, 8) & 0x7U, 0U);
}

INSTANTIATE_TEST_SUITE_P(Scenes, FastPaths, testing::ValuesIn(kScenes), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

}  // namespace
}  // namespace vendrel
