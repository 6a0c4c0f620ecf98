#pragma once
// Small helpers for building networks in tests.

#include <cstdint>
#include <vector>

#include "engine/network.h"

namespace vendrel::test {

// Adds Node(x, y, angle, 0, 0, 0, size, kind) and returns the stored node.
Node* place(Network& network, std::int32_t kind, double x, double y, double angle = 0.0,
            double size = 8.0);

// Two nodes of the largest finite size at (d, d) and (-d, -d), d = 1e308,
// linked port 0 to port 2 by hand (their facing ports would not be found):
// every difference between them overflows.
void placeLinkedAtOppositeEndsOfThePlane(Network& network);

// Every node in walking order: cells in list order, slots in order.
std::vector<Node*> nodesInWalkOrder(const Network& network);

// Checks that every link is returned by its partner (a.links[i] = {b, j}
// implies b.links[j] = {a, i}); reports failures through gtest.
void expectLinksSymmetric(const Network& network);

}  // namespace vendrel::test
