#pragma once
// Small helpers for building networks in tests.

#include <cstdint>
#include <vector>

#include "engine/network.h"

namespace vendrel::test {

// Adds Node(x, y, angle, 0, 0, 0, size, kind) and returns the stored node.
Node* place(Network& network, std::int32_t kind, double x, double y, double angle = 0.0,
            double size = 8.0);

// Every node in walking order: cells in list order, slots in order.
std::vector<Node*> nodesInWalkOrder(const Network& network);

// Checks that every link is returned by its partner (a.links[i] = {b, j}
// implies b.links[j] = {a, i}); reports failures through gtest.
void expectLinksSymmetric(const Network& network);

}  // namespace vendrel::test
