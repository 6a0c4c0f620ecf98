// Every bundled example does what its title promises.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/network.h"
#include "engine/node_kind.h"
#include "files/network_loader.h"
#include "tests/support/build_network.h"

namespace vendrel {
namespace {

class Example : public ::testing::Test {
 protected:
  void load(const std::string& name) {
    const ReadResult result = loadNetworkFile(std::string(VENDREL_EXAMPLES) + "/" + name, net);
    ASSERT_TRUE(result.complete()) << result.describe();
  }
  Node* at(double x, double y) {
    Node* n = net.nodeAt(x, y, 1.0, nullptr);
    EXPECT_NE(n, nullptr) << "nothing at " << x << "," << y;
    return n;
  }
  // The latched signals of `nodes`, in that order.
  static std::vector<std::int32_t> signalsOf(const std::vector<Node*>& nodes) {
    std::vector<std::int32_t> all;
    for (const Node* n : nodes) all.insert(all.end(), n->signal.begin(), n->signal.end());
    return all;
  }

  Network net;
};

TEST_F(Example, ClockRepeatsEveryEightIterations) {
  load("clock.inp");
  // Fixed now: the walking order may change as nodes settle across cell borders.
  const std::vector<Node*> nodes = test::nodesInWalkOrder(net);
  std::vector<std::vector<std::int32_t>> seen;
  for (int i = 0; i < 24; ++i) {
    net.iterate();
    seen.push_back(signalsOf(nodes));
  }
  for (std::size_t i = 8; i + 8 < seen.size(); ++i) EXPECT_EQ(seen[i], seen[i + 8]) << i;
  for (const std::size_t shorter : {1u, 2u, 4u}) EXPECT_NE(seen[8], seen[8 + shorter]) << shorter;
}

TEST_F(Example, BlinkerFlipsEveryIteration) {
  load("blinker.inp");
  const std::vector<Node*> ring = test::nodesInWalkOrder(net);
  ASSERT_EQ(ring.size(), 5u);
  for (int i = 1; i <= 200; ++i) {
    net.iterate();
    for (const Node* n : ring) ASSERT_EQ(n->signal[0], i % 2) << "iteration " << i;
  }
  test::expectLinksSymmetric(net);
}

TEST_F(Example, ToggleRemembersWhichSideLitLast) {
  load("toggle.inp");
  Node* toggle = at(32, -32);
  const Node* reset = at(16, -32);
  const Node* set = at(48, -32);
  ASSERT_EQ(toggle->kind, kToggle);
  bool heldOnInTheDark = false;
  bool heldOffInTheLight = false;
  std::vector<std::int32_t> state;
  for (int i = 0; i < 80; ++i) {
    net.iterate();
    const std::int32_t r = reset->signal[3];
    const std::int32_t s = set->signal[1];
    ASSERT_EQ(toggle->signal[2], toggle->signal[0]);
    heldOnInTheDark |= r == 0 && s == 0 && toggle->signal[0] == 1;
    heldOffInTheLight |= r == 1 && s == 1 && toggle->signal[0] == 0;
    state.push_back(toggle->signal[0]);
  }
  EXPECT_TRUE(heldOnInTheDark);
  EXPECT_TRUE(heldOffInTheLight);
  int changes = 0;
  for (std::size_t i = 20; i < state.size(); ++i) changes += state[i] != state[i - 1];
  EXPECT_EQ(changes, 6);  // on and off once in each of three periods
  for (std::size_t i = 40; i < state.size(); ++i) EXPECT_EQ(state[i], state[i - 20]) << i;
}

TEST_F(Example, CopierMakesOneTurnedCopyOfTheSample) {
  load("copier.inp");
  net.iterate();
  EXPECT_EQ(net.nodeCount(), 3u);
  net.iterate();
  ASSERT_EQ(net.nodeCount(), 4u);
  const Node* copy = at(0, -16);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->kind, kToggle);
  EXPECT_NEAR(copy->angle, 3 * kHalfPi, 1e-12);
  for (int i = 0; i < 300; ++i) net.iterate();
  EXPECT_EQ(net.nodeCount(), 4u);
}

}  // namespace
}  // namespace vendrel
