/*
 * Builds and inspects networks for tests. place adds one node, nodesInWalkOrder flattens the
 * cells' node lists in the order the network keeps them, and expectLinksSymmetric walks that
 * order, checking each link against the one its partner holds.
 */
#include "tests/support/build_network.h"

#include <gtest/gtest.h>

#include "engine/node_kind.h"

namespace vendrel::test {

Node* place(Network& network, std::int32_t kind, double x, double y, double angle, double size) {
  return network.addNode(Node(x, y, angle, 0, 0, 0, size, kind));
}

std::vector<Node*> nodesInWalkOrder(const Network& network) {
  std::vector<Node*> all;
  for (const auto& cell : network.cells()) all.insert(all.end(), cell->nodes.begin(), cell->nodes.end());
  return all;
}

void expectLinksSymmetric(const Network& network) {
  for (const Node* node : nodesInWalkOrder(network)) {
    for (int port = 0; port < 4; ++port) {
      const Link& link = node->links[static_cast<std::size_t>(port)];
      if (link.partner == nullptr) continue;
      // A partner port outside 0..3 ends the whole check through the ASSERT before the partner's
      // links are indexed with it.
      ASSERT_GE(link.partnerPort, 0);
      ASSERT_LE(link.partnerPort, 3);
      const Link& back = link.partner->links[static_cast<std::size_t>(link.partnerPort)];
      EXPECT_EQ(back.partner, node) << "port " << port << " of node at " << node->x << "," << node->y;
      EXPECT_EQ(back.partnerPort, port);
    }
  }
}

void placeLinkedAtOppositeEndsOfThePlane(Network& network) {
  constexpr double kHuge = 1e308;
  Node* a = place(network, kIns, kHuge, kHuge, 1.0, kHuge);
  Node* b = place(network, kIns, -kHuge, -kHuge, 2.0, kHuge);
  // Each link is set on both ends, so the pair passes expectLinksSymmetric.
  a->links[0] = {b, 2};
  b->links[2] = {a, 0};
}

}  // namespace vendrel::test
