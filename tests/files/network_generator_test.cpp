// Generated networks: exactly the asked-for size, read back completely, the
// same for the same seed, and alive in the way each family promises.

#include <gtest/gtest.h>

#include <string>

#include "engine/network.h"
#include "engine/node_kind.h"
#include "files/input_file.h"
#include "files/network_generator.h"
#include "tests/support/build_network.h"
#include "tests/support/temp_dir.h"

namespace vendrel {
namespace {

// The network is held by unique_ptr, so returning a Loaded moves only the pointer and the Network
// keeps its address.
struct Loaded {
  std::unique_ptr<Network> network = std::make_unique<Network>();
  ReadResult read;
};

// A fresh temporary directory is made for each call, and the generated script is read exactly as a
// user's file would be.
Loaded load(NetworkFamily family, std::uint64_t nodes, std::uint64_t seed) {
  test::TempDir dir;
  Loaded loaded;
  loaded.read = readInputFile(dir.write("net.inp", generatedNetwork(family, nodes, seed)), *loaded.network);
  return loaded;
}

// Counts occupied link slots on every node. A link is seen from both of its ends, so each link
// adds 2.
std::size_t linkEnds(const Network& network) {
  std::size_t ends = 0;
  for (const Node* n : test::nodesInWalkOrder(network)) {
    for (const Link& link : n->links) ends += link.partner != nullptr ? 1 : 0;
  }
  return ends;
}

TEST(NetworkGenerator, GivesExactlyTheNodesAskedForWithLinksBothWays) {
  for (const NetworkFamily family : kNetworkFamilies) {
    // The sizes run from 0 through small odd counts to 1001. Each must read completely, give
    // exactly that many nodes, and have symmetric links.
    for (const std::uint64_t nodes : {0, 1, 2, 3, 4, 5, 7, 9, 100, 1001}) {
      const Loaded loaded = load(family, nodes, 3);
      const std::string what = std::string(nameOf(family)) + " " + std::to_string(nodes);
      EXPECT_TRUE(loaded.read.complete()) << what << ": " << loaded.read.describe();
      EXPECT_EQ(loaded.network->nodeCount(), nodes) << what;
      test::expectLinksSymmetric(*loaded.network);
    }
  }
}

TEST(NetworkGenerator, SameSeedSameScriptOtherSeedOtherScript) {
  for (const NetworkFamily family : kNetworkFamilies) {
    const std::string once = generatedNetwork(family, 500, 42);
    EXPECT_EQ(once, generatedNetwork(family, 500, 42)) << nameOf(family);
    EXPECT_NE(once, generatedNetwork(family, 500, 43)) << nameOf(family);
  }
}

TEST(NetworkGenerator, FamilyNamesRoundTrip) {
  // Every family's name maps back to that family, while the unknown spelling "Lattice" and the
  // empty string give no family.
  for (const NetworkFamily family : kNetworkFamilies) EXPECT_EQ(networkFamilyNamed(nameOf(family)), family);
  EXPECT_FALSE(networkFamilyNamed("Lattice"));
  EXPECT_FALSE(networkFamilyNamed(""));
}

// Every node of the lattice sits in a loop: linked at its front and back.
TEST(NetworkGenerator, LatticeLoopsLinkEveryNodeFrontAndBack) {
  // Nodes of kind kOr or kDelta are exempt from the front-and-back check. 800 link ends among 400
  // nodes means 400 links.
  const Loaded loaded = load(NetworkFamily::Lattice, 400, 1);
  for (const Node* n : test::nodesInWalkOrder(*loaded.network)) {
    const bool corner = n->kind == kOr || n->kind == kDelta;
    EXPECT_TRUE(n->links[0].partner != nullptr || corner) << n->x << "," << n->y;
    EXPECT_TRUE(n->links[2].partner != nullptr || corner) << n->x << "," << n->y;
  }
  EXPECT_EQ(linkEnds(*loaded.network), 2u * 400u);
}

// Signals flow in the lattice; the crowd moves; the mixed network fuses,
// unfuses and makes nodes.
TEST(NetworkGenerator, FamiliesComeAlive) {
  // Each network runs 60 iterations. The lattice needs more than 40 nodes with a nonzero
  // signal[0], the crowd needs more than 100 nodes that have moved over 1 in x, and the mixed
  // network must pass 1000 nodes and change its link-end count.
  Loaded lattice = load(NetworkFamily::Lattice, 400, 1);
  Loaded crowd = load(NetworkFamily::Crowd, 400, 1);
  Loaded mixed = load(NetworkFamily::Mixed, 1000, 1);
  const std::size_t mixedLinks = linkEnds(*mixed.network);
  // These node pointers are taken before iterating and dereferenced afterwards, so the check
  // relies on crowd nodes surviving iteration.
  const std::vector<Node*> crowdStart = test::nodesInWalkOrder(*crowd.network);
  std::vector<double> startX;
  for (const Node* n : crowdStart) startX.push_back(n->x);
  for (int i = 0; i < 60; ++i) {
    lattice.network->iterate();
    crowd.network->iterate();
    mixed.network->iterate();
  }
  int lit = 0;
  for (const Node* n : test::nodesInWalkOrder(*lattice.network)) lit += n->signal[0] != 0 ? 1 : 0;
  EXPECT_GT(lit, 40);
  int moved = 0;
  for (std::size_t i = 0; i < crowdStart.size(); ++i) moved += std::abs(crowdStart[i]->x - startX[i]) > 1.0 ? 1 : 0;
  EXPECT_GT(moved, 100);
  EXPECT_GT(mixed.network->nodeCount(), 1000u);
  EXPECT_NE(linkEnds(*mixed.network), mixedLinks);
}

}  // namespace
}  // namespace vendrel
